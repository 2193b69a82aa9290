/*
 * Names the libmpv functions the app needs once, in a macro list, and builds the code that depends
 * on the list from it. MpvApi expands it into one typed pointer per function, and the loader
 * expands it again to look up each symbol by the same name. Call initialize() first and go on only
 * if it returns true; after that, callers reach libmpv through api(). Adding a function takes one
 * new line in the list, but it also makes that symbol required: a library without it is rejected.
 */
#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QString>

// libmpv is loaded at run time, so a machine without it gets a clear message instead of a loader
// error. Every libmpv function the app uses is called through this table.
#define VELORIX_MPV_FUNCTIONS(X)                                                                                       \
    X(mpv_client_api_version)                                                                                          \
    X(mpv_error_string)                                                                                                \
    X(mpv_free)                                                                                                        \
    X(mpv_free_node_contents)                                                                                          \
    X(mpv_create)                                                                                                      \
    X(mpv_initialize)                                                                                                  \
    X(mpv_terminate_destroy)                                                                                           \
    X(mpv_set_option_string)                                                                                           \
    X(mpv_set_property)                                                                                                \
    X(mpv_set_property_string)                                                                                         \
    X(mpv_set_property_async)                                                                                          \
    X(mpv_get_property)                                                                                                \
    X(mpv_get_property_string)                                                                                         \
    X(mpv_command)                                                                                                     \
    X(mpv_command_async)                                                                                               \
    X(mpv_command_node_async)                                                                                          \
    X(mpv_observe_property)                                                                                            \
    X(mpv_request_log_messages)                                                                                        \
    X(mpv_set_wakeup_callback)                                                                                         \
    X(mpv_wait_event)                                                                                                  \
    X(mpv_event_name)                                                                                                  \
    X(mpv_hook_add)                                                                                                    \
    X(mpv_hook_continue)                                                                                               \
    X(mpv_render_context_create)                                                                                       \
    X(mpv_render_context_free)                                                                                         \
    X(mpv_render_context_render)                                                                                       \
    X(mpv_render_context_set_update_callback)                                                                          \
    X(mpv_render_context_update)                                                                                       \
    X(mpv_render_context_report_swap)

// The pointers start as null and are filled by initialize(). Calling through one before that is a
// call through a null pointer, so the load has to come before the first MpvHandle is made.
struct MpvApi {
// For mpv_free this yields a member mpv_free of type decltype(&::mpv_free), set to null. The type
// comes from libmpv's own header, so calls through the table are checked like direct ones.
// decltype does not evaluate its operand, so the program needs no link to libmpv. The leading ::
// picks the global function rather than the member of the same name.
#define VELORIX_MPV_POINTER(name) decltype(&::name) name = nullptr;
    VELORIX_MPV_FUNCTIONS(VELORIX_MPV_POINTER)
#undef VELORIX_MPV_POINTER
};

namespace mpvlib {

// Loads the library once per process; later calls return the first result. The file is the one
// named by VELORIX_LIBMPV, else the platform's usual names. On failure `error` says why.
bool initialize(QString *error = nullptr);
// Reports the stored outcome without starting a load, so it is false before the first initialize()
// as well as after a failed one.
bool isLoaded();
// The function table; only valid after a successful initialize().
const MpvApi &api();

} // namespace mpvlib
