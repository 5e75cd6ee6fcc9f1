include(ImportLibrary)
import_library(utf8proc utf8proc HEADER utf8proc.h DEFINITIONS $<$<PLATFORM_ID:Windows>:UTF8PROC_STATIC>)
