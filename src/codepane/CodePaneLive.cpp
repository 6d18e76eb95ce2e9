/*
 * Prepares what the code pane needs after an edit, in two independent chains. For the preview,
 * PreviewMarkup minifies the text, inlines the assets and fills the placeholders, and BodyScript
 * wraps markup in a script that replaces the page's body. For autocomplete, ViewWords reduces the
 * views' texts to a comma-separated list, which BuildWordTree merges with the built-in words,
 * element ids and function names into a new prefix tree. The functions keep no state between
 * calls.
 */
#include "codepane/CodePaneLive.h"

#include <nlohmann/json.hpp>

#include "editor/assist/PrefixTrie.h"
#include "platform/core/Encoding.h"
#include "platform/core/Text.h"
#include "resources/AssetAddress.h"
#include "tools/VZMinifier.h"

namespace CodePaneLive {

std::string InlineAsset(const Asset &asset) {
  return resources::InlinedAsset(asset.Name, asset.Bytes);
}

std::string FillPlaceholders(std::string_view markup, std::string_view appName,
                             std::string_view appVersion) {
  const std::string android = "<script>ons.platform.select('android');</script>";
  const std::string ios = "<script>ons.platform.select('ios');</script>";
  // The entries only view their replacement texts, so android and ios must stay alive as named
  // strings until the loop is done. Both spellings, with and without inner blanks, need their own
  // entry because the search matches the blanks exactly.
  const std::pair<const char *, std::string_view> forms[] = {
      {"<!--AppName-->", appName},       {"<!-- AppName -->", appName},
      {"<!--AppVersion-->", appVersion}, {"<!-- AppVersion -->", appVersion},
      {"<!--ForceAndroid-->", android},  {"<!-- ForceAndroid -->", android},
      {"<!--ForceiOS-->", ios},          {"<!-- ForceiOS -->", ios}};
  std::string out(markup);
  // Each pass searches the result of the one before, so a placeholder inside the app name is
  // itself filled if its entry comes later in the list.
  for (const auto &[placeholder, value] : forms)
    out = platform::ReplaceAllCI(out, placeholder, value);
  return out;
}

std::string PreviewMarkup(std::string_view text, const std::vector<Asset> &assets,
                          std::string_view appName, std::string_view appVersion) {
  // Minifying comes first so that the inlined asset text and the inserted values are not altered
  // by it. It also means that placeholders, which are HTML comments, have to come through the
  // minifier intact to be filled at the end.
  std::string markup = VZMinifier().MinifyHTML(text);
  // The search is for plain text, not for whole paths, so "myassets/logo.png" becomes "my"
  // followed by the inlined asset. Text inlined for one asset is searched again for the assets
  // after it, which makes the list order matter.
  for (const auto &asset : assets)
    markup = platform::ReplaceAllCI(markup, "assets/" + asset.Name, InlineAsset(asset));
  return FillPlaceholders(markup, appName, appVersion);
}

std::string BodyScript(std::string_view markup) {
  // Dumping a JSON string adds the outer quotes and escapes the inside: <p title='it"s'> becomes
  // "<p title='it\"s'>". Bytes that are not UTF-8 are replaced, since the default handler would
  // throw on them.
  const std::string literal = nlohmann::json(std::string(markup))
                                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "$('body').html(" + literal + ");";
}

// Adjacent literals are joined with nothing between them, so every piece but the last must end in
// a comma or two words would run together. Some words, such as "prototype" and "isNaN(", are
// listed more than once; BuildWordTree drops the repeats. The trailing "(" is part of the entry,
// so "alert(" and a view's "alert" are different words.
const std::string_view kBuiltinWords =
    R"w(alert(,concat(,constructor,copyWithin(,entries(,every(,extends,fill(,filter(,find(,)w"
    R"w(findIndex(,forEach(,from(,includes(,indexOf(,isArray(,join(,keys(,length,lastIndexOf(,)w"
    R"w(map(,message,name,pop(,prototype,push(,reduce(,reduceRight(,reverse(,shift(,slice(,)w"
    R"w(some(,sort(,splice(,static,super,toString(,unshift(,valueOf(,getDate(,getDay(,)w"
    R"w(getFullYear(,getHours(,getMilliseconds(,getMinutes(,getMonth(,getSeconds(,getTime(,)w"
    R"w(getTimezoneOffset(,getUTCDate(,getUTCDay(,getUTCFullYear(,getUTCHours(,)w"
    R"w(getUTCMilliseconds(,getUTCMinutes(,getUTCMonth(,getUTCSeconds(,now(,parse(,prototype,)w"
    R"w(setDate(,setFullYear(,setHours(,setMilliseconds(,setMinutes(,setMonth(,setSeconds(,)w"
    R"w(setTime(,setUTCDate(,setUTCFullYear(,setUTCHours(,setUTCMilliseconds(,setUTCMinutes(,)w"
    R"w(setUTCMonth(,setUTCSeconds(,toDateString(,toISOString(,toJSON(,toLocaleDateString(,)w"
    R"w(toLocaleTimeString(,toLocaleString(,toTimeString(,toUTCString(,UTC(,decodeURI(,)w"
    R"w(decodeURIComponent(,encodeURI(,encodeURIComponent(,escape(,eval(,Infinity,isFinite(,)w"
    R"w(isNaN(,NaN,Number(,parseFloat(,parseInt(,String(,undefined,unescape(,JSON.parse(,)w"
    R"w(JSON.stringify(,Math.abs(,Math.acos(,Math.acosh(,Math.asin(,Math.asinh(,Math.atan(,)w"
    R"w(Math.atan2(,Math.atanh(,Math.cbrt(,Math.ceil(,Math.clz32(,Math.cos(,Math.cosh(,Math.E,)w"
    R"w(Math.exp(,Math.expm1(,Math.floor(,Math.fround(,Math.LN2,Math.LN10,Math.log(,Math.log10(,)w"
    R"w(Math.log1p(,Math.log2(,Math.LOG2E,Math.LOG10E,Math.max(,Math.min(,Math.PI,Math.pow(,)w"
    R"w(Math.random(,Math.round(,Math.sign(,Math.sin(,Math.sqrt(,Math.SQRT1_2,Math.SQRT2,)w"
    R"w(Math.tan(,Math.tanh(,Math.trunc(,isFinite(,isInteger(,isNaN(,isSafeInteger(,MAX_VALUE,)w"
    R"w(MIN_VALUE,NEGATIVE_INFINITY,NaN,POSITIVE_INFINITY,toExponential(,toFixed(,)w"
    R"w(toLocaleString(,toPrecision(,compile(,exec(,global,ignoreCase,lastIndex,multiline,n+,n*,)w"
    R"w(n?,n{X},n{X,Y},n{X,},n$,^n,?=n,?!n,source,test(,[abc],[^abc],[0-9],[^0-9],(x|y),\w,\W,)w"
    R"w(\d,\D,\s,\S,\b,\B,\0,\n,\f,\r,\t,\v,\xxx,\xdd,\uxxxx,break,class,continue,debugger,)w"
    R"w(do...while,for,for...in,for...of,function,if...else,return,switch,throw,try...catch,var,)w"
    R"w(while,charAt(,charCodeAt(,concat(,constructor,endsWith(,fromCharCode(,includes(,)w"
    R"w(indexOf(,lastIndexOf(,length,localeCompare(,match(,repeat(,replace(,search(,slice(,)w"
    R"w(split(,startsWith(,substr(,substring(,toLocaleLowerCase(,toLocaleUpperCase(,)w"
    R"w(toLowerCase(,toUpperCase(,trim(,console.log(,ons.notification.alert(,align-content,)w"
    R"w(align-items,align-self,all,animation,animation-delay,animation-direction,)w"
    R"w(animation-duration,animation-fill-mode,animation-iteration-count,animation-name,)w"
    R"w(animation-play-state,animation-timing-function,backface-visibility,background,)w"
    R"w(background-attachment,background-blend-mode,background-clip,background-color,)w"
    R"w(background-image,background-origin,background-position,background-repeat,)w"
    R"w(background-size,border,border-bottom,border-bottom-color,border-bottom-left-radius,)w"
    R"w(border-bottom-right-radius,border-bottom-style,border-bottom-width,border-collapse,)w"
    R"w(border-color,border-image,border-image-outset,border-image-repeat,border-image-slice,)w"
    R"w(border-image-source,border-image-width,border-left,border-left-color,border-left-style,)w"
    R"w(border-left-width,border-radius,border-right,border-right-color,border-right-style,)w"
    R"w(border-right-width,border-spacing,border-style,border-top,border-top-color,)w"
    R"w(border-top-left-radius,border-top-right-radius,border-top-style,border-top-width,)w"
    R"w(border-width,bottom,box-shadow,box-sizing,caption-side,clear,clip,color,column-count,)w"
    R"w(column-fill,column-gap,column-rule,column-rule-color,column-rule-style,)w"
    R"w(column-rule-width,column-span,column-width,columns,content,counter-increment,)w"
    R"w(counter-reset,cursor,direction,display,empty-cell,filter,flex,flex-basis,flex-direction,)w"
    R"w(flex-flow,flex-grow,flex-shrink,flex-wrap,float,font,@font-face,font-family,font-size,)w"
    R"w(font-size-adjust,font-stretch,font-style,font-variant,font-weight,hanging-punctuation,)w"
    R"w(height,justify-content,@keyframes,left,letter-spacing,line-height,list-style,)w"
    R"w(list-style-image,list-style-position,list-style-type,margin,margin-bottom,margin-left,)w"
    R"w(margin-right,margin-top,max-height,max-width,@media,min-height,min-width,nav-down,)w"
    R"w(nav-index,nav-left,nav-right,nav-up,opacity,order,outline,outline-color,outline-offset,)w"
    R"w(outline-style,outline-width,overflow,overflow-x,overflow-y,padding,padding-bottom,)w"
    R"w(padding-left,padding-right,padding-top,page-break-after,page-break-before,)w"
    R"w(page-break-inside,perspective,perspective-origin,position,quotes,resize,right,tab-size,)w"
    R"w(table-layout,text-align,text-align-last,text-decoration,text-indent,text-overflow,)w"
    R"w(text-shadow,text-transform,top,transform,transform-origin,transform-style,transition,)w"
    R"w(transition-delay,transition-duration,transition-property,transition-timing-function,)w"
    R"w(unicode-bidi,user-select,vertical-align,visibility,white-space,width,word-break,)w"
    R"w(word-spacing,word-wrap,z-index,document)w";

std::string ViewWords(const std::vector<std::string> &viewTexts) {
  std::string all = platform::Join(viewTexts, " ");
  // The comma is among the separators, so no word can contain one and the list can be split again
  // at commas without loss. The characters "<", ">", "/", "-" and "." are not, so <div
  // id="main">x</div> yields "<div", "id", "main" and ">x</div>".
  for (char &c : all)
    if (std::string_view("=+*^$!\"':;,?|{}[]`~()").find(c) != std::string_view::npos)
      c = ' ';
  std::vector<std::string> chosen;
  platform::CIMap<bool> seen;
  for (auto &word : platform::Split(all, " ")) {
    // Neighbouring separators leave empty pieces, which are skipped here. The first spelling wins:
    // after "Alert", a later "alert" is dropped.
    if (platform::Trim(word).empty() || seen.count(word))
      continue;
    // Must come before the move on the next line, which leaves word without its text.
    seen[word] = true;
    chosen.push_back(std::move(word));
  }
  return platform::Join(chosen, ",");
}

std::shared_ptr<PrefixTrie> BuildWordTree(const std::vector<std::string> &elementIds,
                                          const std::vector<std::string> &functionNames,
                                          const std::string &viewWords) {
  // All sources are joined into one text and split again, so an id or function name that contains
  // a comma would count as several words.
  std::string combined(kBuiltinWords);
  for (const auto *list : {&elementIds, &functionNames})
    for (const auto &entry : *list)
      combined += "," + entry;
  combined += "," + viewWords;
  auto tree = std::make_shared<PrefixTrie>();
  platform::CIMap<bool> seen;
  // Built-in words come first, then ids, function names and view words, so that order decides
  // which spelling is kept: an element id "Width" is dropped because "width" is built in.
  for (const auto &entry : platform::Split(combined, ",")) {
    // Trimming comes before the duplicate test, so entries that differ only in outer blanks count
    // as the same word.
    const std::string word = platform::Trim(entry);
    if (seen.count(word))
      continue;
    seen[word] = true;
    tree->addKey(word);
  }
  return tree;
}

} // namespace CodePaneLive
