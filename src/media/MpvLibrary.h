#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

// libmpv's functions that the players call, resolved when the first player
// is made. Only the player forms need libmpv, and linking it brought most of
// the process's libraries and some 35 MB to every start. The headers still
// give the types; the calls go through this table.
struct MpvLibrary {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_set_option) set_option;
    decltype(&::mpv_set_property) set_property;
    decltype(&::mpv_get_property) get_property;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_command_string) command_string;
    decltype(&::mpv_command_node) command_node;
    decltype(&::mpv_free_node_contents) free_node_contents;
    decltype(&::mpv_request_log_messages) request_log_messages;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_render_context_create) render_context_create;
    decltype(&::mpv_render_context_free) render_context_free;
    decltype(&::mpv_render_context_render) render_context_render;
    decltype(&::mpv_render_context_report_swap) render_context_report_swap;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback;
};

// Opens libmpv on the first call (thread-safe). Null when it cannot be
// opened or lacks a function; the reason is logged once.
const MpvLibrary* LoadMpvLibrary();

// The table of a library already loaded: for code that holds an mpv handle
// or render context, which only a loaded library can have made.
const MpvLibrary& Mpv();
