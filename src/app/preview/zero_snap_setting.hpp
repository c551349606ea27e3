// Whether the preview window's trims land on zero crossings (ゼロクロスに合わせる), kept across
// runs with the window's other settings. On until the user turns it off.
#pragma once

namespace zelk::app {

bool isZeroSnapKept();
void keepZeroSnap(bool isOn);

} // namespace zelk::app
