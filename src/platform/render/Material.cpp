/*
 * Binds Material's members to text keys for reflection; each key repeats the C++ name, so a
 * renamed member needs both spellings changed here.
 */
#include "platform/render/Material.h"

#include "platform/data/Reflect.h"

namespace dig {

DIG_REGISTER_TYPE(Material, t) {
    t.field("color", &Material::color);
    t.field("texture", &Material::texture);
    t.field("textureScale", &Material::textureScale);
    t.field("textureOffset", &Material::textureOffset);
    t.field("transparent", &Material::transparent);
    t.field("unlit", &Material::unlit);
    t.field("shininess", &Material::shininess);
}

} // namespace dig
