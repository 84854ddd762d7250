/*
 * Fills the table of GL entry points by expanding the function list into one lookup per entry,
 * stopping at the first that the loader cannot supply.
 */
#include "platform/render/GlApi.h"

namespace dig {

bool GlApi::load(void* (*getProc)(const char*), const char** missing) {
// The entry for Clear asks for "glClear" and stores the result in the member Clear.
#define DIG_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(getProc("gl" #name));                                                       \
    if (!name) {                                                                                              \
        if (missing) *missing = "gl" #name;                                                                   \
        return false;                                                                                         \
    }
    DIG_GL_FUNCTIONS(DIG_GL_LOAD)
#undef DIG_GL_LOAD
    return true;
}

} // namespace dig
