# Run after the page is linked (cmake -P): writes the service worker with the build's version,
# a digest of the page's four files that the worker checks again, and copies the manifest and
# its icons beside them.
#   cmake -DSOURCE_DIR=... -DPAGE_DIR=... -P web_offline.cmake
set(digests)
foreach(name IN ITEMS index.html index.js index.wasm index.data)
    file(SHA256 "${PAGE_DIR}/${name}" digest)
    list(APPEND digests ${digest})
endforeach()
list(JOIN digests " " joined)
string(SHA256 CROSSINGS_PAGE_VERSION "${joined}")
configure_file("${SOURCE_DIR}/dist/web/sw.js" "${PAGE_DIR}/sw.js" @ONLY)
configure_file("${SOURCE_DIR}/dist/web/manifest.json" "${PAGE_DIR}/manifest.json" COPYONLY)
foreach(size IN ITEMS 192 512)
    configure_file("${SOURCE_DIR}/dist/icons/crossings-${size}.png" "${PAGE_DIR}/icon-${size}.png"
                   COPYONLY)
endforeach()
