# The layout check: passes on the tree as it is, and fails, naming the file, on a source
# planted out of .clang-format's layout (in a small tree of its own).
#   format_test.sh <source tree>
set -euo pipefail
SOURCE=$1
CHECK=$SOURCE/tools/check_format.sh
command -v clang-format >/dev/null 2>&1 || { echo "SKIPPED: clang-format is not installed"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

bash "$CHECK" "$SOURCE" || { echo "FAIL: the tree is not laid out as .clang-format says"; exit 1; }

mkdir -p "$WORK/tree/src/shell" "$WORK/tree/tests"
cp "$SOURCE/.clang-format" "$WORK/tree/"
printf 'int main() {\n    return 0;\n}\n' >"$WORK/tree/src/shell/laid_out.cpp"
bash "$CHECK" "$WORK/tree" >/dev/null || { echo "FAIL: the check refused a file laid out right"; exit 1; }
printf 'int  main( ) { return 0 ; }\n' >"$WORK/tree/tests/planted.cpp"
if out=$(bash "$CHECK" "$WORK/tree"); then echo "FAIL: the check passed a file laid out wrong"; exit 1; fi
grep -qF "tests/planted.cpp" <<<"$out" || { echo "FAIL: the check said: $out"; exit 1; }
grep -qF "laid_out.cpp" <<<"$out" && { echo "FAIL: the check named a file laid out right: $out"; exit 1; }
echo "format check: ok"
