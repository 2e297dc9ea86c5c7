#!/usr/bin/env bash
# Fails when a lower layer reaches up: a file under src/core, src/links, src/platform or src/engine
# (the packet engine rivaz, a program of its own) that includes a header of src/ui or src/session,
# or a link (src/links, src/platform) or the engine that includes connectioncontroller.h (the links
# report through the LinkEvents port instead). An include is
# taken to mean the header the build would find: the including file's own folder and the lower
# layers come first, so a name that exists there too is theirs. Run by ctest (layer_includes).
#   scripts/check-layers.sh [source root]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

lower=(src/core src/links src/platform src/config src/station src/engine)
upper=(src/ui src/session)
declare -A lowerHeaders upperHeaders
while IFS= read -r name; do lowerHeaders[$name]=1; done < <(find "${lower[@]}" -name '*.h' -printf '%f\n')
while IFS= read -r path; do upperHeaders[${path##*/}]=$path; done < <(find "${upper[@]}" -name '*.h')

problems=0
report() {
  echo "$1: $2" >&2
  problems=$((problems + 1))
}

while IFS= read -r match; do
  file=${match%%:*}
  rest=${match#*:}
  line=${rest%%:*}
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"${rest#*:}")
  where="$file:$line"
  name=${header##*/}
  case $file in
  src/links/* | src/platform/* | src/engine/*)
    if [[ $name == connectioncontroller.h ]]; then
      report "$where" "a link includes connectioncontroller.h; report through LinkEvents"
      continue
    fi
    ;;
  esac
  if [[ $header == */* ]]; then
    target=$(realpath -m "$(dirname "$file")/$header")
    target=${target#"$root"/}
    case $target in
    src/ui/* | src/session/*) report "$where" "includes $target, a header above the core" ;;
    esac
  elif [[ -z ${lowerHeaders[$name]:-} && -n ${upperHeaders[$name]:-} ]]; then
    report "$where" "includes ${upperHeaders[$name]}, a header above the core"
  fi
done < <(grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src/core src/links src/platform src/engine)

if ((problems > 0)); then
  echo "$problems include(s) break the layers: src/core, src/links, src/platform and src/engine sit below src/session and src/ui" >&2
  exit 1
fi
echo "layers hold: no include from src/core, src/links, src/platform or src/engine reaches src/ui or src/session, and no link nor the engine includes connectioncontroller.h"
