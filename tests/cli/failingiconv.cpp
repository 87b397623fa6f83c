// Preloaded into veltrum-cli by a test: a conversion library that cannot open any conversion.
#include <cerrno>

// iconv_t is a pointer; -1 is the library's "cannot convert".
extern "C" void* iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<void*>(-1);
}
