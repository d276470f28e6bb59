# Shared by scripts/run and scripts/test: installs what is missing and configures a build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

PACKAGES=(build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libxtst-dev libcurl4-openssl-dev zlib1g-dev liblzma-dev robin-map-dev libxxhash-dev
  libgtest-dev libgmock-dev libbenchmark-dev libdeflate-dev libpng-dev
  xvfb xauth xfonts-base openbox libgl1-mesa-dri mesa-vulkan-drivers libvulkan-dev
  vulkan-validationlayers glslang-tools spirv-tools
  clang libclang-rt-14-dev lld python3)

install_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_build <folder> <cmake arguments...>
# Builds use Ninja. A folder made by another generator or for another compiler starts afresh, since
# CMake cannot switch either in place. CMake is given the compiler by its path: a compiler named
# without one is kept in the cache as that name once the folder is configured again, and would no
# longer match its path here, which made every second run start afresh.
configure_build() {
  local folder="$1"; shift
  local compiler="" argument arguments=()
  for argument in "$@"; do
    case "$argument" in
      -DCMAKE_CXX_COMPILER=*) compiler="${argument#*=}" ;;
      *) arguments+=("$argument") ;;
    esac
  done
  compiler="$(command -v "${compiler:-${CXX:-c++}}")"
  local cache="$folder/CMakeCache.txt"
  if [ -f "$cache" ] && ! { grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$cache" &&
      grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$cache"; }; then
    rm -rf "$folder"
  fi
  cmake -S "$ROOT" -B "$folder" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_CXX_COMPILER="$compiler" \
    "${arguments[@]}" >/dev/null
}
