/*
 * Talks to the X server over Qt's own connection in two steps, each waiting for its reply: first
 * the XKB extension is agreed on, which must come before any other XKB request, then the repeat
 * flag is set for this client.
 */
#include "ui/skin/key_repeat.h"

#include <QGuiApplication>

#if defined(ZELVIK_WITH_XCB_XKB)
#include <xcb/xcb.h>
// The XKB header names a field `explicit`, which C++ reserves.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <cstdlib>
#include <memory>
#endif

namespace zelvik {

bool reportHeldKeysWithoutReleases() {
#if defined(ZELVIK_WITH_XCB_XKB)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11) return true; // not on X11
    xcb_connection_t* connection = x11->connection();
    if (!connection) return false;

    using Reply = std::unique_ptr<void, decltype(&std::free)>;
    // xcb allocates replies with malloc, hence std::free. No error pointer is passed, so a failed
    // request shows only as a null reply.
    const Reply version(xcb_xkb_use_extension_reply(
                            connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
                            nullptr),
                        &std::free);
    const auto* used = static_cast<const xcb_xkb_use_extension_reply_t*>(version.get());
    if (!used || !used->supported) return false;

    constexpr uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The two kFlag arguments are the flags to change and their new values, so other per-client
    // flags keep theirs.
    const Reply flags(xcb_xkb_per_client_flags_reply(
                          connection,
                          xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, kFlag, kFlag, 0, 0, 0),
                          nullptr),
                      &std::free);
    const auto* set = static_cast<const xcb_xkb_per_client_flags_reply_t*>(flags.get());
    // The reply carries the flags now in force, so the answer rests on what the server did, not on
    // what was asked.
    return set && (set->value & kFlag) != 0;
#else
    return true;
#endif
}

} // namespace zelvik
