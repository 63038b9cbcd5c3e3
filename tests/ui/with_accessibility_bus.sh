#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as the program runs beside a screen reader: on a session
# bus of its own with the accessibility bus started on it, which Qt's bridge
# finds and joins. The bridge is switched on by QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# in the environment, as a screen reader would switch it on. Usage (under
# xvfb-run): with_accessibility_bus.sh COMMAND [ARGUMENTS...]
set -u
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is not installed (./magcirc.sh test installs it)" >&2; exit 1; }
# The accessibility bus is started on demand: asking for its address starts it.
exec dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
    || { echo "the accessibility bus did not start (./magcirc.sh test installs at-spi2-core)" >&2; exit 1; }
  exec "$@"' sh "$@"
