// Seven-bit µ-law codec on the continuous companding curve (not the segmented G.711 law).
//
// Value forms: the encoder takes an unsigned 14-bit value (0 … 16383, zero level 8192) and
// returns a signed code (-64 … 63); the decoder takes an offset code (0 … 127, zero level 64)
// and returns a signed 14-bit value (-8192 … 8191). The lowest level is reserved: only input 0
// encodes to -64 and only offset code 0 decodes to -8192.
#pragma once

namespace zelklib::ulaw {

/// 0.0 for zero, otherwise x divided by its magnitude.
double sign(double x);

/// Unsigned 14-bit value -> signed code, computed from the curve in double precision and
/// rounded half to even.
int convU14ToUlaw(int input, double var_u);

/// Offset code -> signed 14-bit value, computed from the inverse curve and rounded half to
/// even.
int convUlawToI14(int input, double var_u);

} // namespace zelklib::ulaw
