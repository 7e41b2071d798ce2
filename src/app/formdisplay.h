#pragma once

// How the forms are put on the screen: they are laid out in pixels and drawn for Segoe UI.

// Keeps high-DPI scaling off, so the pixel layout stays as drawn. Call before the application
// object exists.
void keepFormPixels();

// Where Segoe UI is missing, a face of about its width keeps the pages within the window's 850
// pixels; the platform's default sans is often much wider. Call once the application object
// exists.
void substituteFormFont();
