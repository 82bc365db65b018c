/*
 * Decides whether translucent windows will blend. On any platform but xcb it answers yes; on X11
 * it asks the server, over Qt's own connection, whether a client owns the compositing-manager
 * selection of the screen named in DISPLAY.
 */
#include "platform/widgets/Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <memory>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The screen of the display Qt opened: "host:display.screen", screen 0 when not given.
int screenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon);
    // The last colon is taken, so colons in the host part do not matter: ":1.2" gives 2, while
    // ":0" or a tail that is no number gives 0.
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

bool selectionOwned(xcb_connection_t* c, const QByteArray& name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, name.size(), name.constData()), nullptr),
        &free);
    // The atom is interned only if it already exists, so a name no client has made means no owner.
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace

bool screenComposites() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without a native connection the screen counts as not compositing.
    if (!x11 || !x11->connection()) return false;
    return selectionOwned(x11->connection(), "_NET_WM_CM_S" + QByteArray::number(screenNumber()));
}

}  // namespace platform
