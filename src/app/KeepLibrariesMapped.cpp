// Sanitizer builds only: no library is ever unloaded. The GL driver and its compiler are loaded and
// unloaded again by SDL; their leftovers would then be reported from an "<unknown module>" that no
// suppression can name. With every library still mapped at exit, tests/sanitizers/lsan.supp can let
// exactly the driver's and D-Bus's leaks through.
#ifdef DIGSITE_SANITIZE_BUILD
extern "C" int dlclose(void*) {
    return 0; // the process ends soon after anyway; nothing of ours closes libraries
}
#endif
