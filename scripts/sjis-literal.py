#!/usr/bin/env python3
"""Prints a UTF-8 text as a C++ string literal of its Shift-JIS (code page 932) bytes.

Usage: scripts/sjis-literal.py 'ＭＳ ゴシック'
Check the bytes against the design where it gives them: code page 932 is authoritative.
"""
import sys


def literal(text: str) -> str:
    parts, current, previous_hex = [], "", False
    for byte in text.encode("cp932"):
        if byte == 0x0A:
            current += "\\n"
            previous_hex = False
        elif byte == 0x09:
            current += "\\t"
            previous_hex = False
        elif 0x20 <= byte < 0x7F and chr(byte) not in '"\\':
            if previous_hex and chr(byte) in "0123456789abcdefABCDEF":
                parts.append(current)
                current = ""
            current += chr(byte)
            previous_hex = False
        else:
            current += "\\x%02X" % byte
            previous_hex = True
    parts.append(current)
    return " ".join('"%s"' % part for part in parts)


if __name__ == "__main__":
    for argument in sys.argv[1:]:
        print(f"// {argument}")
        print(literal(argument))
