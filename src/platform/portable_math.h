#pragma once

namespace sitewalk::portable {

// Elementary functions made of IEEE additions, multiplications, divisions and square roots only,
// so that every build (glibc natively, musl in the browser) computes the same bits for the same
// arguments, which the C libraries' own functions do not. Each is within about one unit in the
// last place of the exact value; special values (NaN, infinities, signed zeros) are the C
// library's.

// Arguments in radians; accurate for |x| < 2^20, the turns of angles an app deals in.
double Sin(double x);
double Cos(double x);
// The angle of (x, y) from the +x axis towards +y, in [-pi, pi].
double Atan2(double y, double x);
// The natural logarithm; NaN for x < 0, -infinity for 0.
double Log(double x);
double Exp(double x);
// sqrt(x * x + y * y) without overflow or underflow on the way.
double Hypot(double x, double y);

}  // namespace sitewalk::portable
