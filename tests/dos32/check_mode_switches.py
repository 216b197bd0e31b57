#!/usr/bin/env python3
"""Every change of mode in TLV.EXE's start (a write of CR0, a load of the IDT) happens with the
NMI masked: start.S lays each switch out in the order it runs, so in the file's order the last
nmi_mask or nmi_unmask before each such line must be nmi_mask, and every mask is undone later.

  check_mode_switches.py <start.S>             0: every switch is masked
  check_mode_switches.py <start.S> --planted   0: the check refuses the start with a mask taken out
"""
import re
import sys

SWITCH = re.compile(r"^\s*(?:\d+:\s*)?(?:mov[lw]?\s+%\w+,\s*%cr0|lidtl?\s)")


def faults(lines):
    masked, found = False, []
    for number, line in enumerate(lines, 1):
        code = line.split("//")[0]
        if re.match(r"^\s*nmi_mask\b", code):
            masked = True
        elif re.match(r"^\s*nmi_unmask\b", code):
            masked = False
        elif SWITCH.match(code) and not masked:
            found.append(f"line {number}: {line.strip()} with the NMI unmasked")
    if masked:
        found.append("the NMI is left masked at the end of the start")
    return found


def main():
    lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
    if len(sys.argv) > 2 and sys.argv[2] == "--planted":
        masks = [i for i, line in enumerate(lines) if re.match(r"^\s*nmi_mask\s*$", line)]
        if not masks:
            print("no nmi_mask to take out")
            return 1
        for taken in masks:
            if not faults(lines[:taken] + lines[taken + 1:]):
                print(f"the start without the mask of line {taken + 1} passes the check")
                return 1
        print(f"each of the {len(masks)} masks taken out is found")
        return 0
    found = faults(lines)
    for fault in found:
        print(fault)
    switches = sum(1 for line in lines if SWITCH.match(line.split("//")[0]))
    if not found:
        print(f"{switches} mode switches, all with the NMI masked")
    return 1 if found or switches == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
