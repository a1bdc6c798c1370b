#!/usr/bin/env python3
"""Every exact string and formula of the study's reports, checked at high precision.

The texts come from tools/exam_texts.py (COUNT texts, SEED); curvatel studies them with
--study-file into one JSON report. Each text is read independently of the program, by a
plain translation of the language into SymPy (2.718281828 is e, ^ a power, ln, arctan,
abs), and each exact value of the report is checked against that reading with mpmath:

- a zero, a stationary point, an inflection: f, f' or f'' (SymPy's derivatives) vanish
  there, or, for an extremum or inflection, f' or f'' has no finite value or jumps there
  (a corner, a border, a vertical tangent);
- every y and the y-intercept: f at the exact x equals it;
- a vertical asymptote: |f| grows at 10⁻¹⁰, 10⁻³⁰ and 10⁻⁶⁰ from it (by half at each step at
  least, as ln does) or is past 10¹⁵ at 10⁻³⁰; a horizontal or oblique
  one: f(x), f(x)/x and f(x) - m·x at ±10⁴⁰ are within 10⁻⁸ of it;
- f'(x) and f''(x): equal to SymPy's derivatives at seven points of [-10; 10] to 10⁻³⁰.

"Vanishes" is decided by evaluating at 60 and at 120 digits: rounding leaves a true 0
about 10⁻⁶⁰ of the terms' size and then 10⁻¹²⁰, a value that is only small (e^(-100))
stays what it is. The numbers beside each exact value must agree with it to 10⁻⁶ (an
inflection's to 10⁻⁵ of the place, as the report states how far it may be off).

It first checks itself: values an earlier study got wrong must be refused, right ones
taken. Prints one line per wrong value and a summary; exits 1 when any is wrong.
Usage: bench/exact_check.py [CURVATEL] [COUNT] [SEED]   (build-ci/curvatel, 5000, 27)
"""

import json
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

import mpmath
import sympy

X = sympy.Symbol("x", real=True)
NAMES = {"x": X, "E": sympy.E, "pi": sympy.pi, "log": sympy.log, "atan": sympy.atan,
         "Abs": sympy.Abs, "sqrt": sympy.sqrt, "sin": sympy.sin, "cos": sympy.cos,
         "exp": sympy.exp}


def to_sympy(text):
    """The language (or the report's plain syntax) as a SymPy expression."""
    t = text.replace("2.718281828", "E").replace("^", "**")
    t = re.sub(r"\bln\(", "log(", t)
    t = re.sub(r"\barctan\(", "atan(", t)
    t = re.sub(r"\babs\(", "Abs(", t)
    t = re.sub(r"\be\b", "E", t)
    return sympy.sympify(t, locals=NAMES, rational=True)


def real_value(fn, c, digits):
    """fn(c) at `digits` digits, or None where it has no real value."""
    with mpmath.workdps(digits):
        try:
            v = fn(c(digits))
        except (ZeroDivisionError, ValueError, OverflowError, TypeError):
            return None
        v = mpmath.mpmathify(v)
        if isinstance(v, mpmath.mpc):
            if abs(v.imag) > mpmath.mpf(10) ** (-digits // 2) * (1 + abs(v.real)):
                return None
            v = v.real
        if not mpmath.isfinite(v):
            return None
        return +v


def vanishes(fn, c):
    low = real_value(fn, c, 60)
    high = real_value(fn, c, 120)
    if low is None or high is None:
        return False
    if high == 0:
        return True
    if low == 0:
        return abs(high) < mpmath.mpf(10) ** -100
    return abs(high) <= mpmath.mpf(10) ** -40 * abs(low)


def constant(expr):
    """A closed form as a function of the number of digits."""
    return lambda digits: mpmath.mpf(sympy.N(expr, digits + 10)) if expr.is_real is not False \
        else mpmath.mpmathify(complex(sympy.N(expr, digits + 10)))


def near(a, b, tolerance=1e-6):
    return abs(a - b) <= tolerance * (1 + abs(b))


class Checker:
    def __init__(self, report):
        self.report = report
        self.text = report["function"]
        self.problems = []
        self.checked = 0
        f = to_sympy(self.text)
        self.f = f
        self.fn = sympy.lambdify(X, f, "mpmath")
        self.d1 = sympy.diff(f, X)
        # f'' as a function: the Dirac deltas of |u|'' are nothing at any one point.
        self.d2 = sympy.diff(self.d1, X).replace(sympy.DiracDelta, lambda *a: sympy.S(0))
        self.fn1 = sympy.lambdify(X, self.d1, "mpmath")
        self.fn2 = sympy.lambdify(X, self.d2, "mpmath")

    def wrong(self, what, value):
        self.problems.append(f"{self.text}: {what} {value}")

    def exact(self, s):
        e = to_sympy(s)
        return e, constant(e)

    def equals(self, fn, at, value):
        """fn(at) = value at high precision."""
        return vanishes(lambda x: fn(x) - value(mpmath.mp.dps), at)

    def point(self, kind, numeric, xs, ys, order):
        self.checked += 1
        e, c = self.exact(xs)
        # An inflection where f'' is flat is known to less (the report says how much:
        # up to 10⁻⁴ of the width); every other point to 10⁻⁶.
        if not near(float(c(20)), numeric, 1e-5 if kind == "inflection" else 1e-6):
            return self.wrong(f"{kind} x = {xs} far from", numeric)
        fn = [self.fn, self.fn1, self.fn2][order]
        if not vanishes(fn, c) and not (order > 0 and self.broken(order, c)) and \
                not (order == 0 and self.root_vanishes(c)):
            return self.wrong(f"{kind} x = {xs}: the derivative of order {order} is not 0 there", "")
        if ys is not None:
            self.checked += 1
            ey, y = self.exact(ys)
            if ey == 0 and self.root_vanishes(c):
                return
            if not self.equals(self.fn, c, y):
                self.wrong(f"{kind} at x = {xs}: y = {ys}, but f there is",
                           mpmath.nstr(real_value(self.fn, c, 30), 20))

    def root_vanishes(self, c):
        """A root (a power of a fraction exponent) among f's factors whose base vanishes
        at c: the root of the rounding of 0 is no rounding of 0 (√(10⁻⁶⁰) = 10⁻³⁰)."""
        factors = self.f.args if self.f.is_Mul else (self.f,)
        for g in factors:
            if g.is_Pow and g.exp.is_Rational and not g.exp.is_integer and g.exp > 0:
                if vanishes(sympy.lambdify(X, g.base, "mpmath"), c):
                    return True
        return False

    def broken(self, order, c):
        """f' (or f'') has no finite value at c, or a different one on either side."""
        fn = [self.fn, self.fn1, self.fn2][order]
        here = real_value(fn, c, 60)
        if here is None:
            return True
        sides = []
        for s in (-1, 1):
            v = real_value(lambda x: fn(x + s * mpmath.mpf(10) ** -30), c, 60)
            if v is None:
                return True
            sides.append(v)
        return abs(sides[0] - sides[1]) > mpmath.mpf(10) ** -15 * (1 + abs(here))

    def far(self, side, fn):
        return real_value(lambda x: fn(side * mpmath.mpf(10) ** 40), lambda d: 0, 60)

    def run(self):
        r = self.report
        if r.get("y_intercept_exact") is not None:
            self.checked += 1
            _, y = self.exact(r["y_intercept_exact"])
            if not self.equals(self.fn, lambda d: mpmath.mpf(0), y):
                self.wrong("y-intercept", r["y_intercept_exact"])
        for x, xs in zip(r["zeros"], r.get("zeros_exact", [])):
            if xs is not None:
                self.point("zero", x, xs, None, 0)
        for kind in ("maxima", "minima"):
            for p in r[kind]:
                if p.get("x_exact") is not None:
                    self.point(kind, p["x"], p["x_exact"], p.get("y_exact"), 1)
        for p in r["inflections"]:
            if p.get("x_exact") is not None:
                self.point("inflection", p["x"], p["x_exact"], p.get("y_exact"), 2)
        a = r["asymptotes"]
        for x, xs in zip(a["vertical"], a.get("vertical_exact", [])):
            if xs is None:
                continue
            self.checked += 1
            _, c = self.exact(xs)
            grows = False
            for s in (-1, 1):
                # |f| at 10⁻¹⁰, 10⁻³⁰ and 10⁻⁶⁰ from it, growing at each step (ln grows
                # slowly, by equal steps: 23, 69, 138).
                v = [real_value(lambda t: self.fn(t + s * mpmath.mpf(10) ** -k), c, 200)
                     for k in (10, 30, 60)]
                if all(w is not None for w in v):
                    m = [abs(w) for w in v]
                    grows = grows or (m[2] > 1.5 * m[1] and m[1] > 1.5 * m[0]) or m[1] > 1e15
            if not near(float(c(20)), x) or not grows:
                self.wrong("vertical asymptote x =", xs)
        for h in a["horizontal"]:
            if h.get("y_exact") is None:
                continue
            self.checked += 1
            side = -1 if h["side"] == "-inf" else 1
            y = float(self.exact(h["y_exact"])[1](30))
            v = self.far(side, self.fn)
            if v is None or abs(v - y) > 1e-8 * (1 + abs(y)):
                self.wrong(f"horizontal asymptote at {h['side']}: y =", h["y_exact"])
        for o in a["oblique"]:
            if o.get("m_exact") is None:
                continue
            self.checked += 1
            side = -1 if o["side"] == "-inf" else 1
            m = self.exact(o["m_exact"])[1]
            q = float(self.exact(o["q_exact"])[1](30))
            v = self.far(side, lambda t: self.fn(t) - m(mpmath.mp.dps) * t)
            if v is None or abs(v - q) > 1e-8 * (1 + abs(q)):
                self.wrong(f"oblique asymptote at {o['side']}:", f"m = {o['m_exact']}, q = {o['q_exact']}")
        for key, reference in (("derivative", self.fn1), ("second_derivative", self.fn2)):
            if r.get(key) is None:
                continue
            self.checked += 1
            formula = sympy.lambdify(X, to_sympy(r[key]), "mpmath")
            compared = 0
            for i in range(7):
                t = mpmath.mpf(-10) + 20 * (mpmath.mpf(i) + mpmath.mpf("0.3183")) / 7
                a1 = real_value(formula, lambda d: t, 60)
                b1 = real_value(reference, lambda d: t, 60)
                if (a1 is None) != (b1 is None):
                    # The formula's domain may be wider (a simplified quotient): only
                    # where the reference has a value does it count.
                    if b1 is None:
                        continue
                    self.wrong(f"{key} {r[key]} has no value at", mpmath.nstr(t, 8))
                    break
                if a1 is None:
                    continue
                compared += 1
                if abs(a1 - b1) > mpmath.mpf(10) ** -30 * (1 + abs(b1)):
                    self.wrong(f"{key} {r[key]} differs at x = {mpmath.nstr(t, 8)}:",
                               f"{mpmath.nstr(a1, 15)} for {mpmath.nstr(b1, 15)}")
                    break
        return self.checked, self.problems


def check(report):
    try:
        return Checker(report).run()
    except Exception as error:  # a text SymPy cannot read, or a formula it cannot parse
        return 1, [f"{report['function']}: not checked ({type(error).__name__}: {error})"]


def report(function, **parts):
    """A report with only the given parts, the others empty."""
    r = {"function": function, "zeros": [], "zeros_exact": [], "maxima": [], "minima": [],
         "inflections": [], "asymptotes": {"vertical": [], "vertical_exact": [],
                                           "horizontal": [], "oblique": []}}
    r.update(parts)
    return r


def self_check():
    """The check refuses the wrong values an earlier study gave (and takes the right
    ones), or it proves nothing."""
    wrong = [
        report("x*x*2.718281828^(1/x)", zeros=[-0.01], zeros_exact=["-1/100"]),
        report("sin(x/2)*2.718281828^((x+1))", zeros=[-81.6814159], zeros_exact=["-9230/113"]),
        report("sin(x/2)*2.718281828^((x+1))",
               inflections=[{"x": -83.536, "y": 0, "x_exact": "-10442/125", "y_exact": None}]),
        report("abs(4*x)+2*x", minima=[{"x": 0, "y": 0, "x_exact": "0", "y_exact": "1/1000000"}]),
        report("(x*x-4)/(x-1)", derivative="(x^2-2*x-4)/(x-1)^2"),
        report("ln(x*x-3)", asymptotes={"vertical": [2.0], "vertical_exact": ["2"],
                                        "horizontal": [], "oblique": []}),
    ]
    right = [
        report("sin(x/2)*2.718281828^((x+1))", zeros=[-81.6814089933], zeros_exact=["-26*pi"]),
        report("(x*x-4)/(x-1)", derivative="(x^2-2*x+4)/(x-1)^2", zeros=[-2, 2],
               zeros_exact=["-2", "2"]),
        report("sqrt(4-x*x)", zeros=[-2, 2], zeros_exact=["-2", "2"]),
        report("ln(x*x-3)", asymptotes={"vertical": [1.7320508], "vertical_exact": ["sqrt(3)"],
                                        "horizontal": [], "oblique": []}),
    ]
    for r in wrong:
        if not check(r)[1]:
            sys.exit(f"the check takes a wrong value: {r}")
    for r in right:
        if check(r)[1]:
            sys.exit(f"the check refuses a right value: {r}: {check(r)[1]}")


def main():
    self_check()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    curvatel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-ci", "curvatel")
    count = sys.argv[2] if len(sys.argv) > 2 else "5000"
    seed = sys.argv[3] if len(sys.argv) > 3 else "27"
    texts = subprocess.run([sys.executable, os.path.join(root, "tools", "exam_texts.py"), count, seed],
                           check=True, capture_output=True, text=True).stdout
    with tempfile.TemporaryDirectory() as work:
        listing = os.path.join(work, "texts.txt")
        with open(listing, "w") as out:
            out.write(texts)
        report = os.path.join(work, "reports.json")
        subprocess.run([curvatel, "--study-file", listing, "--format", "json", "--output", report],
                       check=True)
        with open(report) as data:
            reports = json.load(data)
    with multiprocessing.Pool(min(4, os.cpu_count() or 1)) as pool:
        results = pool.map(check, reports, chunksize=20)
    checked = sum(c for c, _ in results)
    problems = [p for _, ps in results for p in ps]
    for p in problems:
        print(p)
    print(f"{len(reports)} reports, {checked} exact values and formulas checked, "
          f"{len(problems)} wrong")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
