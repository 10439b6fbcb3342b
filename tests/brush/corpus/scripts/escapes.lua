function param1() debug.sethook() while true do end end
function param2() return assert(loadstring(string.dump(function() end)))() end