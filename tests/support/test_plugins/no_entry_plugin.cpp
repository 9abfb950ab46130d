// A library that exports neither "main" nor "Main".
#ifdef _WIN32
#define NO_ENTRY_EXPORT extern "C"
#else
#define NO_ENTRY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

NO_ENTRY_EXPORT int NotAPluginEntry();

int NotAPluginEntry() { return 0; }
