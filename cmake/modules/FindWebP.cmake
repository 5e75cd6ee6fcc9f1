include(ImportLibrary)
import_library(WebP webp HEADER webp/decode.h)
import_library(WebP webpdemux HEADER webp/demux.h LINK WebP::webp)
