#include "flow/DontDestroyOnLoad.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

namespace {
// The flag lives as long as the app run (one runtime), so every test starts with it clear.
class PersistenceFlag : public Service {
public:
    explicit PersistenceFlag(Runtime& runtime) : Service(runtime) {}
    bool created = false;
};
} // namespace

bool DontDestroyOnLoad::isCreated(Runtime& runtime) { return runtime.service<PersistenceFlag>().created; }

void DontDestroyOnLoad::created() {
    runtime().log().write("Dont destroy : " + object().name());
    PersistenceFlag& flag = runtime().service<PersistenceFlag>();
    if (flag.created) {
        runtime().destroy(object());
        return;
    }
    runtime().markPersistent(object());
    flag.created = true;
}

DIG_REGISTER_TYPE(DontDestroyOnLoad, t) {}

} // namespace dig
