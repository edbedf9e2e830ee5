#!/usr/bin/env bash
# Sourced by the scripts: the steps they share.
#   lumiqo_install GROUP...   installs what is missing of the named groups
#   lumiqo_engine_as_root     lets the browser engine start as root
#   lumiqo_headless CMD...    runs CMD on a headless X display of its own

# Debian's packages for each task.
declare -A lumiqo_packages=(
  # Building and running the program (xvfb and xauth: run on a machine with
  # no display).
  [build]="cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-private-dev qt6-webengine-dev
    libqt6webenginecore6-bin libqt6webengine6-data qt6-translations-l10n qt6-wayland
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libxcb1-dev libwayland-dev libproxy1-plugin-gsettings zlib1g-dev
    fonts-noto-cjk fonts-arphic-ukai fonts-arphic-uming xvfb xauth"
  # The suite: its frameworks, the sound servers it listens through, the accessibility bus, real
  # input, a Wayland compositor, the readers the tests check with, GTK's theme for Qt (the
  # windows in a GNOME dark style) and GLib's Python bindings (the stand-in desktop portal).
  [test]="libgtest-dev python3 x11-utils pulseaudio pulseaudio-utils sox zbar-tools
    pipewire pipewire-bin pipewire-pulse wireplumber
    at-spi2-core python3-pyatspi python3-gi dbus-daemon dbus-bin xdotool orca libxcb-xtest0-dev
    weston mutter xwayland wl-clipboard xclip qt6-gtk-platformtheme"
  # The bench types through a real input method, walks the road on a
  # Wayland compositor too, and listens to "试听" beside a bare playbin.
  [bench]="python3 dbus-daemon dbus-bin xdotool libxcb-xtest0-dev ibus ibus-libpinyin
    weston xwayland wl-clipboard xclip
    gstreamer1.0-tools pipewire pipewire-bin pipewire-pulse wireplumber pulseaudio-utils"
  [package]="dpkg-dev lintian desktop-file-utils appstream xdotool"
  [fuzz]="cmake ninja-build clang libclang-rt-dev"
  [format]="clang-format"
  [pictures]="qrencode"
)

lumiqo_install() {
  local group p missing=()
  for group in "$@"; do
    for p in ${lumiqo_packages[$group]}; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
  done
  ((${#missing[@]})) || return 0
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  # Without their recommends: ibus's would bring GStreamer's bad plugins.
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# The browser engine refuses to start as root with its sandbox on.
lumiqo_engine_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
  fi
}

lumiqo_headless() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
