# Installation extras and the Debian package (scripts/package.sh).
