// Every header the program may include, compiled with what the program gets
// and no more: a layer header that pulls in Qt breaks the build here.
// Surface.h and QtConvert.h are the layer's own and stay out.
#include "platform/Classes.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/DragDrop.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Jpeg.h"
#include "platform/LayoutParser.h"
#include "platform/LayoutProperties.h"
#include "platform/LayoutReader.h"
#include "platform/Resources.h"
#include "platform/Shell.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/UITypes.h"
