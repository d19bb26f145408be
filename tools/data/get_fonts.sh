#!/usr/bin/env bash
# Copies the two DejaVu fonts the game uses, and the package's copyright file, from Debian's
# fonts-dejavu-core into data/fonts/ (installing the package when it is missing).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

package=fonts-dejavu-core
if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: $package"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$package"
fi

find_file() {
    local path
    path="$(dpkg -L "$package" | grep -E "/$1\$" | head -n 1)"
    if [ -z "$path" ] || [ ! -f "$path" ]; then
        echo "get_fonts.sh: $package has no $1" >&2
        exit 1
    fi
    echo "$path"
}

mkdir -p data/fonts
cp "$(find_file DejaVuSans.ttf)" data/fonts/DejaVuSans.ttf
cp "$(find_file DejaVuSans-Bold.ttf)" data/fonts/DejaVuSans-Bold.ttf
cp "$(find_file copyright)" data/fonts/LICENSE-DejaVu.txt
