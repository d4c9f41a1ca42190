#!/bin/bash
# tools/ensure_packages.sh against a fake dpkg-query, apt-get, id, sudo and
# su on a PATH of their own: which packages it installs, when it fetches the
# package lists, what the terminal and the log get, and that the command it
# prints for a user who is not root works as printed.
#
# Usage: ensure_packages_test.sh ENSURE_PACKAGES_SCRIPT
set -eu

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}

# Writes the fakes and links the few real tools the script uses.
make_fakes() {
    local bin=$1
    mkdir -p "$bin"
    for tool in sh awk grep sed find head tail wc date mkdir dirname cat true; do
        ln -s "$(type -P "$tool")" "$bin/$tool"
    done
    cat >"$bin/dpkg-query" <<'FAKE'
#!/bin/sh
# Knows the packages in $FAKE_INSTALLED as installed, and no other.
shift 2
for package in "$@"; do
    case " $FAKE_INSTALLED " in
    *" $package "*) echo "$package install ok installed" ;;
    *) echo "dpkg-query: no packages found matching $package" >&2 ;;
    esac
done
FAKE
    cat >"$bin/apt-get" <<'FAKE'
#!/bin/sh
if [ "$FAKE_UID" != 0 ]; then
    echo "E: Could not open lock file - open (13: Permission denied)" >&2
    exit 100
fi
echo "apt-get $*" >>"$FAKE_CALLS"
if [ "$1" = update ]; then
    echo "Get:1 http://deb.debian.org/debian bookworm InRelease [151 kB]"
    exit 0
fi
if [ "$FAKE_INSTALL_FAILS" = yes ]; then
    echo "E: Unable to locate package $4"
    exit 100
fi
echo "0 upgraded, 7 newly installed, 0 to remove and 0 not upgraded."
echo "Need to get 12.3 MB of archives."
echo "After this operation, 45.6 MB of additional disk space will be used."
echo "Unpacking $4 (1.0-1) ..."
echo "debconf: delaying package configuration, since apt-utils is not installed"
FAKE
    cat >"$bin/id" <<'FAKE'
#!/bin/sh
case $1 in
-u) echo "$FAKE_UID" ;;
-nG) echo "user $FAKE_GROUPS" ;;
*) exit 1 ;;
esac
FAKE
    # sudo runs the command as root for a member of the group sudo (as it
    # would after asking for the password) and, with -n, only where no
    # password is needed; su always, as after root's password.
    cat >"$bin/sudo.fake" <<'FAKE'
#!/bin/sh
if [ "$1" = -n ]; then
    shift
    [ "$FAKE_SUDO_NOPASSWD" = yes ] || { echo "sudo: a password is required" >&2; exit 1; }
elif [ "$FAKE_SUDO_NOPASSWD" != yes ]; then
    case " $FAKE_GROUPS " in
    *" sudo "*) ;;
    *) echo "user is not in the sudoers file." >&2; exit 1 ;;
    esac
fi
FAKE_UID=0 exec "$@"
FAKE
    cat >"$bin/su" <<'FAKE'
#!/bin/sh
[ "$1" = -c ] || exit 1
FAKE_UID=0 exec sh -c "$2"
FAKE
    chmod +x "$bin/dpkg-query" "$bin/apt-get" "$bin/id" "$bin/sudo.fake" "$bin/su"
}

# run_case NAME UID SUDO(no|group|nopasswd|refused) LISTS(missing|fresh|stale) INSTALL_FAILS PACKAGE...
# SUDO: not installed, allowed to the group sudo, allowed without a
# password, or installed for a user it does not allow.
# Leaves: status, output (terminal), calls (apt-get's), log (file).
run_case() {
    case_name=$1
    local uid=$2 sudo=$3 lists=$4 install_fails=$5
    shift 5
    dir=$work/$case_name
    make_fakes "$dir/bin"
    [ "$sudo" != no ] && mv "$dir/bin/sudo.fake" "$dir/bin/sudo"
    groups=users
    [ "$sudo" = group ] && groups="users sudo"
    nopasswd=no
    [ "$sudo" = nopasswd ] && nopasswd=yes
    mkdir -p "$dir/lists"
    case $lists in
    fresh) touch "$dir/lists/deb.debian.org_debian_dists_bookworm_main_binary-amd64_Packages.lz4" ;;
    stale) touch -d '2 days ago' "$dir/lists/deb.debian.org_debian_dists_bookworm_main_binary-amd64_Packages.lz4" ;;
    esac
    : >"$dir/calls"
    log=$dir/build/packages.log
    status=0
    output=$(env -i PATH="$dir/bin" APT_LISTS_DIR="$dir/lists" FAKE_CALLS="$dir/calls" FAKE_UID="$uid" \
        FAKE_GROUPS="$groups" FAKE_SUDO_NOPASSWD="$nopasswd" FAKE_INSTALLED="cmake make" \
        FAKE_INSTALL_FAILS="$install_fails" \
        sh "$script" --log "$log" "$@" 2>&1) || status=$?
    calls=$(cat "$dir/calls")
}

expect_equal() {
    [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"
}

expect_contains() {
    case $1 in *"$2"*) ;; *) fail "$3: [$2] not in [$1]" ;; esac
}

# Runs the one indented command line of the output as a user would type it,
# on the same fakes.
run_printed_command() {
    local command
    command=$(printf '%s\n' "$output" | sed -n 's/^  //p')
    expect_equal "$(printf '%s\n' "$command" | wc -l)" 1 "one command printed"
    env -i PATH="$dir/bin" FAKE_CALLS="$dir/calls" FAKE_UID=1000 FAKE_GROUPS="$groups" \
        FAKE_SUDO_NOPASSWD="$nopasswd" FAKE_INSTALLED="" FAKE_INSTALL_FAILS=no \
        sh -c "$command" >/dev/null || fail "the printed command failed: $command"
    calls=$(cat "$dir/calls")
}

run_case nothing_missing_does_nothing 0 group missing no cmake make
expect_equal "$status" 0 "status"
expect_equal "$output" "" "output"
expect_equal "$calls" "" "apt-get calls"

run_case root_without_lists_fetches_them_then_installs_the_missing_at_once 0 no missing no \
    cmake libgtest-dev make dosbox
expect_equal "$status" 0 "status"
expect_equal "$calls" "apt-get update
apt-get install -y --no-install-recommends libgtest-dev dosbox" "apt-get calls"
expect_equal "$(printf '%s\n' "$output" | wc -l)" 1 "lines on the terminal"
expect_contains "$output" "Installing 2 Debian packages" "summary"
expect_contains "$output" "7 installed, 12.3 MB downloaded, 45.6 MB on disk" "summary"
expect_contains "$output" "$log" "summary names the log"
expect_contains "$(cat "$log")" "Unpacking libgtest-dev" "log"
expect_contains "$(cat "$log")" "Get:1" "log of the update"

run_case root_with_fresh_lists_only_installs 0 no fresh no libgtest-dev
expect_equal "$calls" "apt-get install -y --no-install-recommends libgtest-dev" "apt-get calls"

run_case root_with_lists_older_than_a_day_fetches_them 0 no stale no libgtest-dev
expect_equal "$(printf '%s\n' "$calls" | head -n 1)" "apt-get update" "first apt-get call"

run_case root_install_that_fails_shows_the_end_of_the_log 0 no fresh yes libgtest-dev
expect_equal "$status" 1 "status"
expect_contains "$output" "failed: apt-get install" "output"
expect_contains "$output" "E: Unable to locate package libgtest-dev" "output"

for sudo in group nopasswd; do
    run_case "user_whom_sudo_allows_($sudo)_gets_a_sudo_command_that_works" 1000 $sudo missing no cmake g++ dosbox
    expect_equal "$status" 2 "status"
    expect_equal "$calls" "" "apt-get calls"
    expect_contains "$output" "  sudo apt-get update && sudo apt-get install -y --no-install-recommends g++ dosbox" \
        "command"
    run_printed_command
    expect_equal "$calls" "apt-get update
apt-get install -y --no-install-recommends g++ dosbox" "apt-get calls of the printed command"
done

for sudo in no refused; do
    run_case "user_without_sudo_($sudo)_gets_an_su_command_that_works" 1000 $sudo missing no g++ dosbox
    expect_equal "$status" 2 "status"
    expect_contains "$output" "  su -c 'apt-get update && apt-get install -y --no-install-recommends g++ dosbox'" \
        "command"
    run_printed_command
    expect_equal "$calls" "apt-get update
apt-get install -y --no-install-recommends g++ dosbox" "apt-get calls of the printed command"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "all cases passed"
