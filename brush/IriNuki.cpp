/*
 * Computes how far a stroke's pressure is tapered at a position along it, from an entry and an
 * exit length that Set fits into the stroke.
 */
#include "brush/IriNuki.h"

#include <cmath>
#include <numbers>

#include "imaging/ControlDrawing.h"

namespace reru {

void TIriNuki::Set(double in, double out, int32_t curveKind)
{
    Clamp<double>(in, 0.0, 1.0);
    Clamp<double>(out, 0.0, 1.0);
    const double sum = in + out;
    // Lengths 0.9 and 0.6 add up to 1.5 and become 0.6 and 0.4.
    if (sum > 1.0) {
        in /= sum;
        out /= sum;
    }
    inLength = in;
    outLength = out;
    curve = curveKind;
}

double TIriNuki::Factor(double u, double scale, bool isEnd) const
{
    double f = 1.0;
    if (inLength != 0.0 && u < inLength) {
        f = u / inLength;
        if (curve == 1)
            f = std::sin(f * std::numbers::pi / 2.0);
    }
    if (outLength != 0.0 && u > 1.0 - outLength) {
        // With an exit length of 0.25, u = 0.9 gives 1 - 0.15 / 0.25 = 0.4, which the sine lifts
        // to about 0.59.
        f = 1.0 - (u - (1.0 - outLength)) / outLength;
        if (curve == 1)
            f = std::sin(f * std::numbers::pi / 2.0);
    }
    f = scale * f;
    Clamp<double>(f, 0.0, 1.0);
    if (isEnd)
        f = 0.0;
    return f;
}

} // namespace reru
