#!/usr/bin/env python3
"""TLV.EXE's start runs 8086 code only until it knows the CPU is a 386: an 8086 or 286 must
reach the refusal ("TLV needs a 386 or later."). objdump -m i8086 decodes 386 code without a
word (0F 84 as `je` with a 16-bit offset), so this walks every path from _start16 until
start_on_386, where only a 386 goes on, and checks each instruction's bytes against the 8086's
opcodes: no 0Fh, no 66h/67h/64h/65h prefix, no 186/286 instruction.

  check_8086_start.py <objdump> <object or ELF>            0: every path is 8086 code
  check_8086_start.py <objdump> <object> --expect <hex>    0: a path meets that non-8086 opcode
"""
import re
import subprocess
import sys

# The prefixes an 8086 knows: segment overrides, LOCK, REP.
PREFIXES_8086 = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}
# One-byte opcodes an 8086 does not run as a later CPU does.
NOT_8086 = {
    0x0F: "two-byte opcode (286+; POP CS on an 8086)",
    **{b: "186+ PUSHA/POPA/BOUND, 286 ARPL" for b in (0x60, 0x61, 0x62, 0x63)},
    0x64: "386 FS prefix", 0x65: "386 GS prefix",
    0x66: "386 operand-size prefix", 0x67: "386 address-size prefix",
    0x68: "186+ PUSH imm16", 0x69: "186+ IMUL imm16", 0x6A: "186+ PUSH imm8",
    0x6B: "186+ IMUL imm8",
    **{b: "186+ INS/OUTS" for b in (0x6C, 0x6D, 0x6E, 0x6F)},
    0xC0: "186+ shift by imm8", 0xC1: "186+ shift by imm8",
    0xC8: "186+ ENTER", 0xC9: "186+ LEAVE",
    0xD6: "undocumented SALC", 0xF1: "undocumented ICEBP",
}
# How control goes on after an instruction, by mnemonic (objdump's, AT&T syntax).
CONDITIONAL = re.compile(r"^(j(?!mp)[a-z]+|loop[a-z]*|jcxz)$")
ENDS = {"ret", "retw", "lret", "lretw", "iret", "iretw", "hlt"}


def instructions(objdump, path):
    """{address: (bytes, mnemonic, operands)} of .text16, and its symbols' addresses."""
    text = subprocess.run([objdump, "-d", "-w", "-m", "i8086", "--section=.text16", path],
                          check=True, capture_output=True, text=True).stdout
    decoded = {}
    for line in text.splitlines():
        m = re.match(r"^\s*([0-9a-f]+):\t([0-9a-f ]+)\t(\S+)\s*(.*)$", line)
        if m:
            decoded[int(m.group(1), 16)] = ([int(b, 16) for b in m.group(2).split()],
                                            m.group(3), m.group(4))
    table = subprocess.run([objdump, "-t", path], check=True, capture_output=True,
                           text=True).stdout
    symbols = {}
    for line in table.splitlines():
        fields = line.split()
        if len(fields) >= 4 and ".text16" in fields:
            symbols[fields[-1]] = int(fields[0], 16)
    return decoded, symbols


def fault_of(code):
    """Why an instruction's bytes are no 8086 code, or None."""
    for b in code:
        if b not in PREFIXES_8086:
            return (b, NOT_8086[b]) if b in NOT_8086 else None
        # A prefix an 8086 knows; the opcode follows.
    return None


def walk(decoded, start, stop):
    """Every instruction on a path from start that does not pass stop: (faults, visited)."""
    faults, visited, pending = [], set(), [start]
    while pending:
        at = pending.pop()
        if at == stop or at in visited:
            continue
        if at not in decoded:
            faults.append((at, None, "a jump into no decoded instruction"))
            continue
        visited.add(at)
        code, mnemonic, operands = decoded[at]
        fault = fault_of(code)
        if fault:
            # Reported, and the walk goes on as a 386 would take it, to find the others too.
            faults.append((at, fault[0], f"{mnemonic} {operands}: {fault[1]}"))
        after = at + len(code)
        target = re.match(r"^([0-9a-f]+)\b", operands)
        if mnemonic in ENDS:
            continue
        if mnemonic in ("jmp", "call") or CONDITIONAL.match(mnemonic):
            if not target:
                faults.append((at, None, f"{mnemonic} {operands}: a jump the walk cannot follow"))
                continue
            pending.append(int(target.group(1), 16))
            if mnemonic == "jmp":
                continue
        pending.append(after)
    return faults, visited


def main():
    objdump, path = sys.argv[1], sys.argv[2]
    expected = int(sys.argv[4], 16) if len(sys.argv) > 4 and sys.argv[3] == "--expect" else None
    decoded, symbols = instructions(objdump, path)
    for name in ("_start16", "refuse_old_cpu", "start_on_386"):
        if name not in symbols:
            print(f"{path}: no symbol {name} in .text16")
            return 1
    faults, visited = walk(decoded, symbols["_start16"], symbols["start_on_386"])
    if expected is not None:
        if any(opcode == expected for _, opcode, _ in faults):
            print(f"the planted {expected:02X}h is found: {faults}")
            return 0
        print(f"the planted {expected:02X}h went unnoticed; faults: {faults}")
        return 1
    for at, _, why in faults:
        print(f"{at:04x}: {why}")
    if faults:
        return 1
    if symbols["refuse_old_cpu"] not in visited:
        print("no path from _start16 reaches refuse_old_cpu")
        return 1
    print(f"{len(visited)} instructions from _start16 to the refusal: all 8086 code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
