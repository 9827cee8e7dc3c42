#!/usr/bin/env python3
"""Writes decimal_cases.txt: operations on decimal numbers of up to 38 digits
with the results that Python's decimal module computes for them, brought to
the scale and rounding rules of the machine's decimal numbers.

Run from anywhere: python3 tests/vm/types/numeric/make_decimal_table.py
Each line is: operation, operands, expected text (or '-' when only the flags
are checked) and the expected flags, separated by single spaces.
"""
import decimal
import os
import random
from decimal import Decimal

CTX = decimal.Context(prec=250, rounding=decimal.ROUND_DOWN, traps=[])
decimal.setcontext(CTX)

INEXACT, OVERFLOW, INVALID = 1, 2, 4
LIMIT = 2 ** 127
DIGITS_UPPER = [0, 2, 5, 7, 10, 12, 14, 17, 19, 22, 24, 27, 29, 31, 34, 36, 39]
NINES = '9' * 38


def scale_of(text):
    return len(text.split('.')[1]) if '.' in text else 0


def scaled_int(text):
    """The value times 10^scale as an integer."""
    return int(Decimal(text).scaleb(scale_of(text)))


def plain(value, scale):
    """The machine's plain text of a value at a scale (every decimal)."""
    q = value.quantize(Decimal(1).scaleb(-scale), rounding=decimal.ROUND_FLOOR)
    q = q.copy_abs() if q == 0 else q  # the machine has no negative zero
    text = format(q, 'f')
    return '0' + text[text.index('.'):] if text.startswith('.') else text


def fits(n):
    return -LIMIT <= n < LIMIT


def floor_at(value, scale):
    """floor(value × 10^scale) and whether digits were dropped."""
    shifted = value.scaleb(scale)
    whole = shifted.to_integral_value(rounding=decimal.ROUND_FLOOR)
    return int(whole), whole != shifted


def add(a, b, subtract=False):
    exact = Decimal(a) - Decimal(b) if subtract else Decimal(a) + Decimal(b)
    scale = max(scale_of(a), scale_of(b))
    flags = 0
    n, _ = floor_at(exact, scale)
    while not fits(n) and scale > 0:
        scale -= 1
        n, dropped = floor_at(exact, scale)
        flags |= INEXACT if dropped else 0
    if not fits(n):
        return '-', flags | OVERFLOW
    return plain(exact, scale) if not flags else plain(Decimal(n).scaleb(-scale), scale), flags


def top_bytes(p):
    """Significant bytes of the upper 128 bits of a 256-bit magnitude."""
    upper = p >> 128
    if upper:
        t = (upper.bit_length() + 7) // 8
        if (upper >> (8 * (t - 1))) & 0x80:
            t += 1
        return min(t, 16)
    return 1 if p >> 127 else 0


def normalise(p, s, m):
    """The scale a product or quotient magnitude keeps, and its flags."""
    t = top_bytes(p)
    k = DIGITS_UPPER[t] + 1 if t > 0 else m
    d = s - k
    flags = 0
    if d < 0:
        flags |= OVERFLOW
        d = 0
    return min(d, 38), flags


def multiply(a, b):
    va, vb = scaled_int(a), scaled_int(b)
    if va == 0 or vb == 0:
        return '0', 0
    scale, flags = normalise(abs(va) * abs(vb), scale_of(a) + scale_of(b), 0)
    exact = Decimal(a) * Decimal(b)
    magnitude, dropped = floor_at(abs(exact), scale)
    flags |= INEXACT if dropped else 0
    if magnitude >= LIMIT:
        flags |= OVERFLOW
    if flags & OVERFLOW:
        return '-', flags
    value = Decimal(-magnitude if exact < 0 else magnitude).scaleb(-scale)
    return plain(value, scale), flags


def divide(a, b):
    va, vb = scaled_int(a), scaled_int(b)
    if vb == 0:
        return '-', INVALID
    if va == 0:
        return '0', 0
    first = Decimal(abs(va)).scaleb(38) / Decimal(abs(vb))
    q = int(first.to_integral_value(rounding=decimal.ROUND_FLOOR))
    remainder = Decimal(q) != first
    scale, flags = normalise(q, scale_of(a) - scale_of(b) + 38, 1)
    exact = abs(Decimal(a) / Decimal(b))
    magnitude, dropped = floor_at(exact, scale)
    flags |= INEXACT if dropped or remainder else 0
    if magnitude >= LIMIT:
        flags |= OVERFLOW
    if flags & OVERFLOW:
        return '-', flags
    negative = (va < 0) != (vb < 0)
    n = -magnitude - (1 if remainder else 0) if negative else magnitude
    return plain(Decimal(n).scaleb(-scale), scale), flags


def modulo(a, b):
    va, vb = scaled_int(a), scaled_int(b)
    if vb == 0:
        return '-', INVALID
    if va == 0:
        return '0', 0
    ia = abs(Decimal(a)).to_integral_value(rounding=decimal.ROUND_DOWN)
    ib = abs(Decimal(b)).to_integral_value(rounding=decimal.ROUND_DOWN)
    flags = INEXACT if ia != abs(Decimal(a)) or ib != abs(Decimal(b)) else 0
    r = ia if ib == 0 else ia % ib
    return plain(-r if va < 0 else r, 0), flags


ROUNDINGS = [decimal.ROUND_HALF_UP, decimal.ROUND_FLOOR, decimal.ROUND_CEILING]


def round_mode(a, n, mode):
    if n >= scale_of(a):
        return a, 0
    value = Decimal(a)
    rounded = value.quantize(Decimal(1).scaleb(-n), rounding=ROUNDINGS[mode])
    return plain(rounded, n), INEXACT if rounded != value else 0


def compare(a, b):
    return str((Decimal(a) > Decimal(b)) - (Decimal(a) < Decimal(b)))


def fixed_text(a, precision, group):
    """The 'f' conversion: without a precision trailing zero decimals go."""
    value = Decimal(a)
    flags = 0
    if precision >= 0 and precision < scale_of(a):
        value = value.quantize(Decimal(1).scaleb(-precision), rounding=decimal.ROUND_HALF_UP)
        flags = INEXACT if value != Decimal(a) else 0
    value = value.copy_abs() if value == 0 else value
    if precision >= 0:
        text = format(value.quantize(Decimal(1).scaleb(-precision)), ',f' if group else 'f')
    else:
        text = format(value, ',f' if group else 'f')
        if '.' in text:
            text = text.rstrip('0').rstrip('.')
    if text.startswith('-.') or text.startswith('.'):
        text = text.replace('.', '0.', 1)
    return text.replace(',', ' '), flags


def random_operand(rng):
    digits = rng.choice([1, 2, 5, 9, 10, 18, 19, 20, 28, 37, 38])
    scale = rng.randint(0, 38)
    magnitude = rng.randint(0, 10 ** digits - 1)
    if rng.random() < 0.2:
        magnitude = 10 ** digits - 1
    sign = '-' if rng.random() < 0.4 and magnitude else ''
    return plain(Decimal(sign + str(magnitude)).scaleb(-scale), scale)


BOUNDARY = [NINES, '-' + NINES, '0.' + NINES, '-0.' + NINES, '0.' + '0' * 37 + '1', '1', '0', '-1',
            '9' * 19 + '.' + '9' * 19, '0.5', '-2.5', '2.5']


def main():
    rng = random.Random(20261227)
    rows = []
    pairs = [(a, b) for a in BOUNDARY for b in BOUNDARY]
    pairs += [(random_operand(rng), random_operand(rng)) for _ in range(150)]
    for a, b in pairs:
        if scaled_int(a) >= LIMIT or scaled_int(b) >= LIMIT:
            continue
        for op, fn in (('add', lambda x, y: add(x, y)), ('sub', lambda x, y: add(x, y, True)),
                       ('mul', multiply), ('div', divide), ('mod', modulo)):
            text, flags = fn(a, b)
            rows.append(f'{op} {a} {b} {text} {flags}')
        rows.append(f'cmp {a} {b} {compare(a, b)} 0')
    for a in BOUNDARY + [random_operand(rng) for _ in range(60)]:
        for n in (0, 2, 37):
            for mode in (0, 1, 2):
                text, flags = round_mode(a, n, mode)
                rows.append(f'round {a} {n}:{mode} {text} {flags}')
        for precision, group in ((-1, 0), (2, 0), (0, 1), (5, 1)):
            text, flags = fixed_text(a, precision, group)
            rows.append(f'fmt {a} {precision}:{group} {text.replace(" ", "_")} {flags}')
        rows.append(f'parse {a} - {a} 0')
    # Texts past 38 digits: integer digits overflow, decimals are dropped.
    rows.append(f'parse 1{"0" * 38} - - {OVERFLOW}')
    rows.append(f'parse 0.{NINES}1 - 0.{NINES} {INEXACT}')
    rows.append(f'parse -0.{NINES}0 - -0.{NINES} 0')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'decimal_cases.txt')
    with open(path, 'w') as out:
        out.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    main()
