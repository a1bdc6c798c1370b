#!/usr/bin/env python3
"""Exam-like function texts for the study, one a line, in the program's language.

The kinds a textbook's exercises have: polynomials (as products of their factors and
multiplied out), rational functions, polynomials times an exponential, logarithms and
roots of polynomials, sines and cosines with a linear argument, absolute values,
arctangents, and the awkward forms the study must not get wrong (p(x)*e^(1/x), a root
written as a fraction exponent, a quotient with a hole). Every text is written as the
entry screen advises ((x)^2, -(x) after an operator, e as 2.718281828), so that the
study reads it as meant. The same seed gives the same list.

Usage: tools/exam_texts.py [COUNT] [SEED]    (default 5000 texts, seed 27)
"""

import random
import sys


def number(r, low=-5, high=5, zero=False):
    while True:
        n = r.randint(low, high)
        if zero or n != 0:
            return n


def signed(n):
    """n as a term after another: '+3', '-3'."""
    return f"+{n}" if n >= 0 else f"{n}"


def after(term):
    """A term written after another: '+x-1' or '-3*x+2'."""
    return term if term.startswith("-") else "+" + term


def linear(r):
    """a*x+b with small whole a and b, a != 0."""
    a = number(r, -3, 3)
    b = number(r, -6, 6, zero=True)
    head = "x" if a == 1 else ("-(x)" if a == -1 else f"{a}*x")
    return head if b == 0 else f"{head}{signed(b)}"


def factor(r):
    """(x-c) with a small whole or half c."""
    c = number(r, -5, 5, zero=True)
    if r.random() < 0.2:
        return f"(2*x{signed(-c)})"
    return "x" if c == 0 else f"(x{signed(-c)})"


def polynomial(r, degree):
    """a·x^degree + ... with small whole coefficients, the leading one not 0."""
    terms = []
    for k in range(degree, -1, -1):
        c = number(r, -6, 6, zero=k != degree)
        if c == 0:
            continue
        if k == 0:
            body = f"{abs(c)}"
        elif k == 1:
            body = "x" if abs(c) == 1 else f"{abs(c)}*x"
        else:
            power = f"(x)^{k}"
            body = power if abs(c) == 1 else f"{abs(c)}*{power}"
        if not terms:
            terms.append(body if c > 0 else f"0-{body}")
        else:
            terms.append(("+" if c > 0 else "-") + body)
    return "".join(terms)


def product(r, count):
    return "*".join(factor(r) for _ in range(count))


E = "2.718281828"


def kinds():
    return [
        lambda r: polynomial(r, r.randint(2, 4)),
        lambda r: product(r, r.randint(2, 3)),
        lambda r: f"({polynomial(r, r.randint(1, 2))})/({polynomial(r, r.randint(1, 2))})",
        lambda r: f"({product(r, 2)})/({factor(r)})",
        lambda r: f"({product(r, r.randint(1, 2))})/({product(r, 2)})",
        lambda r: f"({polynomial(r, r.randint(1, 2))})*{E}^({linear(r)})",
        lambda r: f"{factor(r)}*{E}^(-(x)^2)",
        lambda r: f"ln({polynomial(r, 2)})",
        lambda r: f"ln({linear(r)})",
        lambda r: f"ln(x)/({linear(r)})" if r.random() < 0.5 else f"{factor(r)}*ln(x)",
        lambda r: f"sqrt({polynomial(r, 2)})",
        lambda r: f"{factor(r)}*sqrt({linear(r)})",
        lambda r: f"({polynomial(r, 2)})^(1/{r.choice([2, 3])})",
        lambda r: f"sin({linear(r)})",
        lambda r: f"sin(x)+cos(x)" if r.random() < 0.3 else f"{number(r)}*sin(x)+cos({r.randint(1, 3)}*x)",
        lambda r: f"x+{r.randint(1, 3)}*sin(x)",
        lambda r: f"sin(x)*{E}^({linear(r)})",
        lambda r: f"abs({polynomial(r, r.randint(1, 2))})",
        lambda r: f"abs({linear(r)})" + after(linear(r)),
        lambda r: f"arctan({linear(r)})",
        lambda r: f"x-{r.randint(1, 3)}*arctan(x)",
        lambda r: f"x*x*{E}^(1/x)" if r.random() < 0.5 else f"({polynomial(r, 2)})*{E}^(1/x)",
        lambda r: f"1/({polynomial(r, 2)})",
        lambda r: f"{E}^({polynomial(r, 2)})",
        lambda r: f"({linear(r)})/sqrt({polynomial(r, 2)})",
    ]


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 5000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 27
    r = random.Random(seed)
    makers = kinds()
    seen = set()
    while len(seen) < count:
        text = r.choice(makers)(r)
        if text in seen or len(text) > 60:
            continue
        seen.add(text)
        print(text)


if __name__ == "__main__":
    main()
