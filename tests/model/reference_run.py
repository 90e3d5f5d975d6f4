#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Exact rational evaluation of the model's run, written apart from the C++ code,
# for the pinned values in tst_run_model.cpp: every operation rounded to a
# 64-bit significand (the 80-bit extended format) or to a double, to nearest,
# ties to even.
#   reference_run.py N1 N2 y1 y2 e1 e2 m1 m2 steps   (coefficients as whole percentages)
# prints, per step, the state, the two noise widths and the plotted values with
# every draw 0, each double as its shortest repr.
from fractions import Fraction
import sys


def round_to(x, bits, min_exp):
    """x rounded to `bits` significant bits, ties to even; exponents below
    min_exp give denormals (irrelevant for these runs)."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    # 2^e <= a < 2^(e+1)
    e = max(e, min_exp)
    ulp = Fraction(2) ** (e - bits + 1)
    q, r = divmod(a, ulp)
    q = int(q)
    if r * 2 > ulp or (r * 2 == ulp and q % 2 == 1):
        q += 1
    return sign * q * ulp


def ext(x):
    return round_to(x, 64, -16382)


def dbl(x):
    return round_to(x, 53, -1022)


def round_even(x):
    f = x.numerator // x.denominator
    r = x - f
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and f % 2 == 1):
        f += 1
    return f


TENTH = ext(Fraction(1, 10))
TWENTIETH = ext(Fraction(1, 20))


def increment(own, e, y, m, n1, n2):
    growth = ext(e * own)
    competition = ext(ext(y * n1) * n2)
    crowding = ext(ext(m * own) * own)
    return dbl(ext(ext(growth - competition) - crowding) * TENTH)


def advance(state, delta):
    nxt = dbl(ext(state + delta))
    if nxt < -1000:
        nxt = Fraction(0)
    if nxt < 0:
        nxt = -nxt
    return nxt


def observe(state):
    width = round_even(ext(TENTH * state))
    plot = dbl(ext(ext(TWENTIETH * state) + state))
    return width, plot


def main():
    n1, n2, *coeffs, steps = (int(a) for a in sys.argv[1:])
    y1, y2, e1, e2, m1, m2 = (dbl(Fraction(k, 100)) for k in coeffs)
    N1, N2 = Fraction(n1), Fraction(n2)
    for t in range(1, steps + 1):
        d1 = increment(N1, e1, y1, m1, N1, N2)
        d2 = increment(N2, e2, y2, m2, N1, N2)
        N1 = advance(N1, d1)
        N2 = advance(N2, d2)
        w1, p1 = observe(N1)
        w2, p2 = observe(N2)
        print(t, repr(float(N1)), repr(float(N2)), w1, w2, repr(float(p1)), repr(float(p2)))


main()
