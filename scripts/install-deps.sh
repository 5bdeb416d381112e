#!/usr/bin/env bash
# Installs the Debian packages listed in deps/debian-packages.txt that are missing.
# Runs apt-get update only when something is missing; uses sudo when not root.
# While another package install runs (a fresh desktop's automatic updates do, for minutes after
# its first boot), it waits for the package manager's locks, saying so, instead of failing:
# up to TAVRIXPRO_APT_LOCK_WAIT seconds (default 1800).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
list="$here/deps/debian-packages.txt"
lock_wait="${TAVRIXPRO_APT_LOCK_WAIT:-1800}"

missing=()
while read -r pkg; do
  pkg="${pkg%%#*}"; pkg="${pkg// /}"
  [ -z "$pkg" ] && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < "$list"

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# apt-get waits for the dpkg lock itself, up to this timeout, and says so while it waits.
apt_get() { "${sudo_cmd[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait" "$@"; }

# apt-get update gives up at once while another process holds the package lists' lock (the
# timeout covers only the dpkg lock), so it is tried again until the lock is free.
update() {
  local deadline=$((SECONDS + lock_wait)) out status told=""
  out=$(mktemp)
  while :; do
    status=0
    apt_get update 2>&1 | tee "$out" || status=${PIPESTATUS[0]}
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$out" || [ "$SECONDS" -ge "$deadline" ]; then
      rm -f "$out"
      return "$status"
    fi
    if [ -z "$told" ]; then
      echo "Another package install holds the package manager's lock: waiting for it to end (up to $lock_wait s)..."
      told=yes
    fi
    sleep 3
  done
}

echo "Installing missing packages: ${missing[*]}"
update
DEBIAN_FRONTEND=noninteractive apt_get install -y --no-install-recommends "${missing[@]}"
