#!/usr/bin/python3
"""Constants of the program's own sine and cosine (src/numeric/sincos.cpp).

    /usr/bin/python3 tools/trig_constants.py           # the C++ constants
    /usr/bin/python3 tools/trig_constants.py --bound   # the smallest remainders
    /usr/bin/python3 tools/trig_constants.py --fixture > tests/numeric/sincos_hard_cases.inc

Everything is computed here with mpmath at 200 digits:

1. pi/2 split into P1 + P2 + P3 + P4: P1, P2 and P3 are rounded to 41
   significant bits, so that n * Pk is exact in the 64-bit mantissa for every
   n below 2^23; P4 is the rest rounded to 64 bits.
2. 2/pi rounded to 64 bits (it only chooses n; the reduction does not depend
   on its last bit).
3. The kernels' polynomials in z = r^2 on |r| <= pi/4 + 2^-20:
   sin r = r + r^3 S(z) and cos r = 1 - z/2 + z^2 C(z), with S and C the
   Chebyshev interpolants of degree 7 of (sin sqrt z - sqrt z) / z^1.5 and
   (cos sqrt z - 1 + z/2) / z^2 (mpmath.chebyfit, near the best polynomial),
   their coefficients rounded to 64 bits. Their errors, printed with --bound,
   are below 2^-77 and 2^-81: far below the result's last place.
4. --bound: for each binade [2^e, 2^(e+1)) of long doubles below 2^23, a lower
   bound of |x - n pi/2| over all x in it (n the nearest integer): with
   x = M 2^(e-63), M < 2^64, this is (pi/2) min ||M a|| for a = 2^(e-63) 2/pi,
   and no M below the next convergent denominator of a comes closer to an
   integer than the last convergent before 2^64 does.
5. --fixture: in each binade the long doubles m q (q a convergent
   denominator, m the smallest multiple reaching 2^63) that come closest to a
   multiple of pi/2, with their sine and cosine (at 60 digits) as a head and a
   tail of 64 bits each.
"""
import sys

import mpmath as mp

mp.mp.dps = 200
HALF_PI = mp.pi / 2


def round_bits(x, bits):
    """x rounded to the nearest number of `bits` significant bits."""
    if x == 0:
        return mp.mpf(0)
    e = mp.floor(mp.log(abs(x), 2))
    scale = mp.mpf(2) ** (bits - 1 - e)
    return mp.nint(x * scale) / scale


def ld(x):
    """A long double literal that reads back exactly: hexadecimal."""
    if x == 0:
        return "0.0L"
    sign = "-" if x < 0 else ""
    x = abs(x)
    e = int(mp.floor(mp.log(x, 2)))
    m = int(mp.nint(x / mp.mpf(2) ** (e - 63)))
    if m == 2 ** 64:
        m, e = 2 ** 63, e + 1
    assert m >> 63 == 1 and mp.mpf(m) * mp.mpf(2) ** (e - 63) == x
    return f"{sign}0x{m:016x}p{e - 63}L"


def split_pi():
    p1 = round_bits(HALF_PI, 41)
    p2 = round_bits(HALF_PI - p1, 41)
    p3 = round_bits(HALF_PI - p1 - p2, 41)
    p4 = round_bits(HALF_PI - p1 - p2 - p3, 64)
    return p1, p2, p3, p4


KERNEL_LIMIT = (HALF_PI / 2 + mp.mpf(2) ** -20) ** 2
KERNEL_TERMS = 8


def sin_part(z):
    if z == 0:
        return mp.mpf(-1) / 6
    r = mp.sqrt(z)
    return (mp.sin(r) - r) / (z * r)


def cos_part(z):
    if z == 0:
        return mp.mpf(1) / 24
    return (mp.cos(mp.sqrt(z)) - 1 + z / 2) / (z * z)


def kernel(f):
    """Coefficients from z^0 up, and the interpolation's largest error."""
    coeffs, error = mp.chebyfit(f, [0, KERNEL_LIMIT], KERNEL_TERMS, error=True)
    return [round_bits(c, 64) for c in reversed(coeffs)], error


def convergent_bound(a, limit):
    """min ||M a|| over 1 <= M < limit, bounded below by the last convergent."""
    p0, q0, p1, q1 = 0, 1, 1, 0
    x = a
    best = None
    while True:
        t = int(mp.floor(x))
        p0, q0, p1, q1 = p1, q1, t * p1 + p0, t * q1 + q0
        if q1 >= limit:
            return best
        best = abs(q1 * a - p1)
        frac = x - t
        if frac == 0:
            return best
        x = 1 / frac


def bounds():
    print("binade   lower bound of |x - n pi/2|   (log2)")
    worst = None
    for e in range(-1, 23):
        a = mp.mpf(2) ** (e - 63) / HALF_PI
        b = HALF_PI * convergent_bound(a, 2 ** 64)
        print(f"2^{e:<3}    {mp.nstr(b, 6):>14}    {float(mp.log(b, 2)):8.2f}")
        worst = b if worst is None else min(worst, b)
    print(f"smallest: 2^{float(mp.log(worst, 2)):.2f}")
    for name, f in (("S", sin_part), ("C", cos_part)):
        _, error = kernel(f)
        print(f"kernel polynomial {name}: largest error 2^{float(mp.log(error, 2)):.2f}")


def convergents(a, limit):
    p0, q0, p1, q1 = 0, 1, 1, 0
    x = a
    while True:
        t = int(mp.floor(x))
        p0, q0, p1, q1 = p1, q1, t * p1 + p0, t * q1 + q0
        if q1 >= limit:
            return
        yield q1
        frac = x - t
        if frac == 0:
            return
        x = 1 / frac


def fixture():
    cases = []
    for e in range(-1, 23):
        a = mp.mpf(2) ** (e - 63) / HALF_PI
        found = []
        for q in convergents(a, 2 ** 64):
            m = -(-2 ** 63 // q)
            M = m * q
            if M >= 2 ** 64:
                continue
            x = mp.mpf(M) * mp.mpf(2) ** (e - 63)
            if x <= HALF_PI / 2:
                continue
            found.append((abs(M * a - mp.nint(M * a)), x))
        found.sort()
        cases.extend(x for _, x in found[:2])
    print("// Generated by tools/trig_constants.py --fixture: x, sin x and cos x (head + tail).")
    print("constexpr HardCase HardCases[] = {")
    with mp.workdps(60):
        for x in cases:
            row = [ld(x)]
            for f in (mp.sin, mp.cos):
                v = f(x)
                head = round_bits(v, 64)
                row += [ld(head), ld(round_bits(v - head, 64))]
            print("    {" + ", ".join(row) + "},")
    print("};")


def main():
    if "--fixture" in sys.argv:
        fixture()
        return
    if "--bound" in sys.argv:
        bounds()
        return
    p1, p2, p3, p4 = split_pi()
    print("// Generated by tools/trig_constants.py.")
    print(f"constexpr long double TwoOverPi = {ld(round_bits(1 / HALF_PI, 64))};")
    for i, p in enumerate((p1, p2, p3, p4), 1):
        print(f"constexpr long double HalfPi{i} = {ld(p)};")
    print(f"constexpr long double QuarterPi = {ld(round_bits(HALF_PI / 2, 64))};")
    for prefix, f in (("S", sin_part), ("C", cos_part)):
        coeffs, _ = kernel(f)
        for k, v in enumerate(coeffs):
            print(f"constexpr long double {prefix}{k} = {ld(v)};")


if __name__ == "__main__":
    main()
