#pragma once

// How the forms are put on the screen: they are laid out in pixels and drawn for Segoe UI.

// Lets the window follow the desktop's scale factor (the platform's, or QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS), as Qt 6 does by default; at a factor of 1 the forms keep their
// pixels. Call before the application object exists.
void followScreenScale();

// Where Segoe UI is missing, a face of about its width keeps the pages within the window's 850
// pixels; the platform's default sans is often much wider. Call once the application object
// exists.
void substituteFormFont();
