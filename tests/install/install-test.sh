#!/usr/bin/env bash
# An installed copy must run on its own. Installs the build stripped into a
# temporary prefix, checks the layout, that the programs are hardened as
# Debian builds its packages, and the desktop files, then runs the installed
# programs in a private mount namespace in which the source tree, the build
# tree and the models folder are covered by empty folders (nothing is moved
# for anyone else): woofsy-cli identify on a photo, woofsy --self-test, the
# shell completions. With WOOFSY_RESOURCES_DIR unset the programs can only
# find their resources relative to their own binaries.
# Usage: install-test.sh BUILD_DIR SOURCE_DIR MODELS_DIR SHARED_DIR PHOTO BREED
# Exit status 77 (skipped) where user namespaces are not allowed.
set -euo pipefail
build=$1 source=$2 models=$3 shared=$4 photo=$5 breed=$6

work=$(mktemp -d "${TMPDIR:-/tmp}/woofsy-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

hidden=("$source" "$build" "$models" "$shared")
for folder in "${hidden[@]}"; do
  case "$work/" in "$(realpath "$folder")"/*) echo "the temporary folder $work lies in $folder, which the test hides" >&2; exit 1 ;; esac
done

cmake --install "$build" --prefix "$prefix" --strip > "$work/install.log"
cp "$photo" "$work/dog.jpg"

id=app.woofsy.Woofsy
for file in bin/woofsy bin/woofsy-cli libexec/woofsy/woofsy-cli-vision \
    share/woofsy/BreedInfos.plist share/woofsy/translations/woofsy_de.qm \
    share/woofsy/Resnet50.mlmodelc/model.onnx share/woofsy/PupkinsModel.mlmodelc/labels.txt \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png \
    share/man/man1/woofsy.1.gz share/man/man1/woofsy-cli.1.gz \
    share/bash-completion/completions/woofsy share/bash-completion/completions/woofsy-cli \
    share/zsh/site-functions/_woofsy share/doc/woofsy/copyright; do
  [[ -s $prefix/$file ]] || fail "$file not installed"
done
[[ -x $prefix/bin/woofsy && -x $prefix/bin/woofsy-cli ]] || fail "programs not executable"
# What lintian's hardening tags look for, and no debugging information left.
for program in bin/woofsy bin/woofsy-cli libexec/woofsy/woofsy-cli-vision; do
  elf=$(readelf --wide --program-headers --dynamic --section-headers "$prefix/$program")
  grep -q GNU_RELRO <<<"$elf" || fail "$program: relocations are not made read-only (-z relro)"
  grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$elf" || fail "$program: relocations are bound lazily (-z now)"
  ! grep -q '\.debug_info' <<<"$elf" || fail "$program: installed with its debugging information (--strip)"
  symbols=$(readelf --wide --dyn-syms "$prefix/$program")
  grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$symbols" || fail "$program: no fortified libc function (_FORTIFY_SOURCE)"
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program: no stack protector"
done
# The layouts are compiled into woofsy; a copy beside it would be read by nothing.
[[ ! -e $prefix/share/woofsy/qml ]] || fail "share/woofsy/qml installed, though the layouts are in the program"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "AppStream metainfo invalid"; }
# The manual carries every command's own --help.
gzip -dc "$prefix/share/man/man1/woofsy-cli.1.gz" | grep -- '--shard' > /dev/null || fail "woofsy-cli.1 lacks the identify command's options"
gzip -dc "$prefix/share/man/man1/woofsy.1.gz" | grep -F -- 'self\-test' > /dev/null || fail "woofsy.1 lacks the --self-test option"

if ! unshare --user --map-root-user --mount true 2> /dev/null; then
  echo "skipped the runs: this machine allows no user namespaces" >&2
  exit $((failures > 0 ? 1 : 77))
fi

# Runs in the private namespace: covers the hidden folders, then runs the checks.
cat > "$work/inside.sh" <<'INSIDE'
set -uo pipefail
prefix=$1 breed=$2; shift 2
for folder in "$@"; do
  [[ -d $folder ]] && mount -t tmpfs -o ro none "$folder"
done
for folder in "$@"; do
  [[ -z $(ls -A "$folder" 2> /dev/null) ]] || { echo "FAIL: $folder still visible" >&2; exit 1; }
done
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
cd "$WOOFSY_HOME/.."

out=$(woofsy-cli identify dog.jpg 2> identify.err)
[[ $out == "dog.jpg: $breed "* ]] || { cat identify.err >&2; fail "woofsy-cli identify printed '$out', not the $breed"; }

out=$(QT_QPA_PLATFORM=offscreen woofsy --self-test 2> selftest.err)
status=$?
[[ $status -eq 0 && $out == *" 0 problems" ]] || { cat selftest.err >&2; fail "woofsy --self-test: status $status, '$out'"; }

# The completions ask the installed programs for their commands and options.
source "$prefix/share/bash-completion/completions/woofsy-cli"
COMP_WORDS=(woofsy-cli "") COMP_CWORD=1 COMPREPLY=()
_woofsy_cli
[[ " ${COMPREPLY[*]} " == *" identify "* && " ${COMPREPLY[*]} " == *" defaults "* ]] ||
  fail "bash completion offers '${COMPREPLY[*]}' as commands"
COMP_WORDS=(woofsy-cli identify --fo) COMP_CWORD=2 COMPREPLY=()
_woofsy_cli
[[ "${COMPREPLY[*]}" == "--format" ]] || fail "bash completion offers '${COMPREPLY[*]}' for identify --fo"
exit $((failures > 0 ? 1 : 0))
INSIDE

mkdir -p "$work/home"
env -u WOOFSY_RESOURCES_DIR -u WOOFSY_MODELS_DIR -u XDG_RUNTIME_DIR \
  PATH="$prefix/bin:/usr/bin:/bin" WOOFSY_HOME="$work/home" \
  unshare --user --map-root-user --mount bash "$work/inside.sh" "$prefix" "$breed" "${hidden[@]}" ||
  failures=$((failures + 1))

[[ $failures -eq 0 ]] && echo "the installed copy runs on its own"
exit $((failures > 0 ? 1 : 0))
