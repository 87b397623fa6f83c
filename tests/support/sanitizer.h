// Whether the tests run under AddressSanitizer, whose shadow memory makes address-space
// limits meaningless: VELTRUM_ASAN is defined then.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELTRUM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRUM_ASAN 1
#endif
#endif
