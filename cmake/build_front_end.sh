#!/bin/sh
# Builds the front end (Vite: web/ -> dist/) and embeds dist/ into a C++ source.
# Several build folders share one dist/, so their builds take turns under a lock.
#   build_front_end.sh <embed_front_end> <out.cpp>
set -eu
generator=$1
output=$2
exec 9>node_modules/.varnok-front-end.lock
flock 9
npm run build --silent -- --logLevel warn
"$generator" table dist "$output"
