#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X display under a window manager, as the
# program runs on a desktop: the manager frames every window, so frames,
# title bars and the manager's own placement take part. Usage (under
# xvfb-run): with_window_manager.sh COMMAND [ARGUMENTS...]
set -u
command -v openbox >/dev/null || { echo "openbox is not installed (./magcirc.sh test installs it)" >&2; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager is ready once it has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  [ "$tries" -gt 100 ] && { echo "openbox did not start" >&2; kill "$manager"; exit 1; }
  sleep 0.1
done
# It announces itself before it has settled; a moment more lets it take the
# first window as a settled manager does.
sleep 0.5
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
