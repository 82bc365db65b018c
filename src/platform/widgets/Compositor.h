#pragma once

namespace platform {

// Whether the screen the program shows on composites windows, so that translucent pixels blend
// with what lies below instead of showing black. On X11: a compositing manager owns the
// selection _NET_WM_CM_S<screen>. Wayland always composites; the offscreen platform composes in
// memory.
bool screenComposites();

}  // namespace platform
