#pragma once

// Settings of the line that hold for every port of the program while it runs.
namespace LineOptions {

// The pause between a reply and the next request, for transmitters that need rest after a
// reply. 0, the default, keeps the Modbus standard's 3.5-character silence; a longer pause
// replaces it, up to maxPauseMs.
constexpr int maxPauseMs = 200;
void setPauseMs(int ms);
int pauseMs();

} // namespace LineOptions
