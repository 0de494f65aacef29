#!/usr/bin/env bash
# Builds the static page into build/web: the files of web/, the WebAssembly
# module of scripts/build-wasm.sh (built first when it is missing) and the
# stored fingerprints, which the page compares with its own.
#
# Usage: scripts/web.sh            then serve build/web as static files:
#        python3 -m http.server --directory build/web 8000
#        and open http://localhost:8000/ (offline: nothing is fetched from elsewhere).
set -euo pipefail
cd "$(dirname "$0")/.."
module=build/wasm/module
if [[ ! -f $module/orvane.mjs || ! -f $module/orvane.wasm ]]; then
  scripts/build-wasm.sh
fi
rm -rf build/web
mkdir -p build/web
cp web/*.html web/*.css web/*.js build/web/
cp "$module/orvane.mjs" "$module/orvane.wasm" build/web/
cp tests/crossplatform/fingerprints.txt build/web/
echo "The page is in build/web. Serve it with:"
echo "  python3 -m http.server --directory build/web 8000"
echo "and open http://localhost:8000/"
