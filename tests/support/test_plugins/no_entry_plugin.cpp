// A library that exports neither "main" nor "Main".
extern "C"
#ifndef _WIN32
    __attribute__((visibility("default")))
#endif
    int
    NotAPluginEntry() {
    return 0;
}
