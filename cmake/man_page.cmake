# Fills in the manual page (cmake -P, while building):
#   -DTEMPLATE=data/himando.1.in -DOPTIONS=FILE -DSCREENS=FILE -DOUTPUT=FILE -DPROJECT_VERSION=V
# @HIMANDO_OPTIONS@ becomes the list of options in OPTIONS, written from the
# command line's table; @HIMANDO_SCREENS@ what the screens say in SCREENS,
# written from the README's table; @PROJECT_VERSION@ the version.
file(READ ${OPTIONS} HIMANDO_OPTIONS)
file(READ ${SCREENS} HIMANDO_SCREENS)
# Each ends with a newline, and the line it stands on gives another.
string(REGEX REPLACE "\n$" "" HIMANDO_OPTIONS "${HIMANDO_OPTIONS}")
string(REGEX REPLACE "\n$" "" HIMANDO_SCREENS "${HIMANDO_SCREENS}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
file(TOUCH ${OUTPUT})  # newer than what it is made from, even when unchanged
