# Run after the page is linked (cmake -P): puts the music beside the page, writes into index.html
# the size and SHA-256 digest of each file the page fetches (its progress counts them before they
# come, and it checks them when they have), writes the service worker with the build's version
# (a digest of the page's five files, which the worker checks again) and each file's digest, and
# copies the manifest and its icons beside them.
#   cmake -DSOURCE_DIR=... -DPAGE_DIR=... -DMUSIC=current.ogg -P web_offline.cmake
configure_file("${MUSIC}" "${PAGE_DIR}/current.ogg" COPYONLY)

set(fetched)
foreach(name IN ITEMS index.js index.wasm index.data current.ogg)
    file(SIZE "${PAGE_DIR}/${name}" size)
    file(SHA256 "${PAGE_DIR}/${name}" digest)
    list(APPEND fetched "\"${name}\": {\"size\": ${size}, \"sha256\": \"${digest}\"}")
endforeach()
list(JOIN fetched ", " joined)
file(READ "${PAGE_DIR}/index.html" page)
string(REPLACE "/*@CROSSINGS_PAGE_FILES@*/{}" "{${joined}}" written "${page}")
if(written STREQUAL page)
    message(FATAL_ERROR "index.html has no place for the sizes of its files")
endif()
file(WRITE "${PAGE_DIR}/index.html" "${written}")

set(digests)
set(named)
foreach(name IN ITEMS index.html index.js index.wasm index.data current.ogg)
    file(SHA256 "${PAGE_DIR}/${name}" digest)
    list(APPEND digests ${digest})
    list(APPEND named "'${name}': '${digest}'")
endforeach()
list(JOIN digests " " joined)
string(SHA256 CROSSINGS_PAGE_VERSION "${joined}")
list(JOIN named ", " CROSSINGS_PAGE_DIGESTS)
configure_file("${SOURCE_DIR}/dist/web/sw.js" "${PAGE_DIR}/sw.js" @ONLY)
configure_file("${SOURCE_DIR}/dist/web/manifest.json" "${PAGE_DIR}/manifest.json" COPYONLY)
foreach(size IN ITEMS 192 512)
    configure_file("${SOURCE_DIR}/dist/icons/crossings-${size}.png" "${PAGE_DIR}/icon-${size}.png"
                   COPYONLY)
endforeach()
