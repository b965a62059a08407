// Sanitizer settings built into every test program of a sanitized build, so a
// test program run by hand behaves as under CTest. Options set in the
// environment (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) still override them.
// The suppressions only name the uninstrumented system libraries.

#ifndef LUMIVEX_SANITIZER_DIR
#error "LUMIVEX_SANITIZER_DIR names the folder of the suppression files"
#endif

extern "C" {

const char* __asan_default_options()
{
    // new_delete_type_mismatch: the browser engine frees some of its own
    // objects with a smaller size than they were made with, and that check
    // cannot be suppressed by library. Deleting through a base without a
    // virtual destructor in our code is caught by -Wdelete-non-virtual-dtor.
    return "halt_on_error=1:strict_init_order=1:check_initialization_order=1"
           ":new_delete_type_mismatch=0:detect_leaks=0"
           ":suppressions=" LUMIVEX_SANITIZER_DIR "/asan.supp";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1"
           ":suppressions=" LUMIVEX_SANITIZER_DIR "/ubsan.supp";
}

// Leak checking is off by default: the browser engine, Qt PDF, fontconfig,
// GStreamer's device monitor and SANE's backends keep memory for the life of
// the process by design, the fast unwinder cannot see past their frames, and
// a backend unloaded before exit leaves a leak no suppression can name.
// ASAN_OPTIONS=detect_leaks=1 turns it on, with those known leaks suppressed.
const char* __lsan_default_options()
{
    return "suppressions=" LUMIVEX_SANITIZER_DIR "/lsan.supp";
}
}
