/*
 * Parses the version table once into a sorted vector and answers lookups from it.
 */
#include "ui/dialogs/ClientVersions.h"

#include "foundation/TextHelpers.h"
#include "ui/dialogs/LeadingNumber.h"

#include <algorithm>

namespace
{
// A piece "a;b" stands for one row, read as a.
const char VERSIONS[] =
	"713:720:721;723:724:726;727:730:740:741:750:755:760:770:771:772:780:781:782:790:792:800:810:811:820:821:822:823:830:831:840:841:842:850:851:852:853:854:855:856:857:860:861:862:870:871:872:873:874:900:910:920:931:940:941:942:943:944:945:946:950:951:952:953:954:960:961:962:963:970:971:972:973:980:981:982:983:984:985:986:1000:1001:1002:1010:1011:1012:1013:1020:1021:1022:1030:1031:1032:1033:1034:1035:1036:1037:1038:1039:1040:1041:1050:1051:1052:1053:1054:1055:1056:1057:1058:1059:1060:1061:1062:1063:1064:1070:1071:1072:1073:1074:1075:1076:1077:1078:1079:1080:1081:1082:1090:1091:1092:1093:1094:1095:1096:1097:1098:1099:1100;1101:1102:1103:1104:1110:1120;1121:1130:1132:1134:1135:1140:1141:1142:1143:1144:1145:1146:1147:1148:1149:1150:1151:1152:1153:1154:1155:1156:1157:1158:1159:1160:1165:1166:1170:1171:1172:1173:1174:1175:1180:1181:1182:1183:1185:1186:1187:1190:1191:1192:1193:1194:1195:1200:1201:1202:1203:1205:1206:1207:1208:1209:1210:1211:1212:1215:1220:1230:1231:1240:1250";

// Each piece between colons gives one number, and reading ends at the first character that is no
// digit. The piece "721;723" therefore adds 721 alone, and isClientVersion(723) is false.
std::vector<std::uint32_t> readVersions()
{
	std::vector<std::uint32_t> versions;
	for(const std::string& piece : splitString(VERSIONS, ":", -1))
	{
		size_t position = 0;
		versions.push_back(readLeadingNumber(piece, position));
	}
	return versions;
}
}

const std::vector<std::uint32_t>& clientVersions()
{
	// Built on the first call and kept until the program ends, so callers may hold on to the
	// reference.
	static const std::vector<std::uint32_t> versions = readVersions();
	return versions;
}

bool isClientVersion(std::uint32_t version)
{
	const std::vector<std::uint32_t>& versions = clientVersions();
	// Binary search needs ascending order, and nothing sorts the vector after parsing: a new
	// version must go into the text at its numeric place, or lookups can miss entries.
	return std::binary_search(versions.begin(), versions.end(), version);
}
