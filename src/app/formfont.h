#pragma once

// The forms are drawn for Segoe UI. Where it is missing, a face of about its width keeps the
// pages within the window's 850 pixels; the platform's default sans is often much wider.
// Call once the application object exists.
void substituteFormFont();
