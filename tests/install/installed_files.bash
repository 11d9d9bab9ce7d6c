# The files of an install and of the package, for the install tests; source
# after tests/e2e/lib/common.bash.

# Exactly the program, the fourteen bundled word files of the checkout at $1,
# the manual page and the two documents of the package, one a line, as paths
# below the prefix (below /usr in the package).
expected_files() {
    local source=$1
    echo games/versifier
    for f in "$source"/words/*.dat; do echo "share/versifier/words/$(basename "$f")"; done
    echo share/man/man6/versifier.6.gz
    echo share/doc/versifier/copyright
    echo share/doc/versifier/changelog.gz
}

# The files below the prefix $1 are exactly those of the checkout at $2.
expect_installed_files() {
    local prefix=$1 source=$2
    expect_eq "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)" "$(expected_files "$source" | sort)" "installed files"
}

# The files of the package $1 are exactly those of the checkout at $2.
expect_package_files() {
    local deb=$1 source=$2
    local listed
    listed=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sed 's|^\./usr/||' | sort)
    expect_eq "$listed" "$(expected_files "$source" | sort)" "files of the package"
}
