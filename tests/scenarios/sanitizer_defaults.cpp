// Built into the scenarios under the sanitizers alone. Every scenario process may start the browser
// engine (its shared context starts with the process): its mismatched sized deletes and its objects
// without type information (its code, not ours) are not reported. The environment's options still apply
// over these.

extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "suppressions=" LUMRA_SOURCE_DIR "/tests/sanitize/browser-ubsan.supp";
}
